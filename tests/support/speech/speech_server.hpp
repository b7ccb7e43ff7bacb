// A private speech-dispatcher for tests: its own configuration, socket and logs in a fresh
// temporary folder, and one output module that appends every text it is given to a file,
// one per line (a text holding a line break takes several), and the voice it is said in to
// another, instead of speaking it. Nothing
// of the system's own server is used. The server is killed when the thread that started it
// ends, so a crashed test leaves none behind.
//
// Its clients' libspeechd can start it again as it starts a user's server: the spawn
// command runs speech-dispatcher with this server's configuration, and the server it starts
// is stopped with this object (and ends by itself a few seconds after its last client).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/child_process.hpp"

namespace vorlan::test {

struct SpeechServerOptions {
    // How long each text keeps the module busy after it was written, so that a later text
    // can interrupt it.
    std::chrono::milliseconds speech_time{0};
    // Where the texts are written. Empty: "spoken.txt" in the server's folder. Only
    // letters, digits and "._+,-/" are accepted in the path.
    std::filesystem::path capture_file;
};

class SpeechServer {
  public:
    // Starts the server and waits until it accepts clients. Throws std::runtime_error, with
    // the server's log, when it does not within a few seconds.
    explicit SpeechServer(SpeechServerOptions options = {});
    ~SpeechServer();
    SpeechServer(const SpeechServer&) = delete;
    SpeechServer& operator=(const SpeechServer&) = delete;

    // Starts it again after stop(), on the same socket and capture file.
    void start();
    // SIGTERM, then SIGKILL after a short wait; to the server a client started too.
    void stop();
    // SIGKILL at once, to the server and its modules: a server that crashes. Its socket
    // file stays behind, as a crashed server's does.
    void kill();
    // SIGSTOP and SIGCONT: a server that hangs and comes back.
    void pause();
    void resume();

    const std::filesystem::path& socket_path() const { return socket_; }
    // The value for SPEECHD_ADDRESS: "unix_socket:" + socket path.
    std::string address() const;
    // The program for SPEECHD_CMD: libspeechd runs it to start a server when none answers
    // at the address it was given, and it starts this one (never the system's own).
    const std::filesystem::path& spawn_command() const { return spawn_command_; }
    // Sets SPEECHD_ADDRESS to this server and SPEECHD_CMD to its spawn command, for
    // libspeechd in this process and in the programs it starts. Call before any thread
    // that reads the environment is running.
    void point_clients_here() const;
    // While refused, the spawn command fails at once, as where the system does not let the
    // server be started.
    void refuse_spawning(bool refused);
    // The arguments of each run of the spawn command, oldest first, refused ones included.
    std::vector<std::string> spawn_requests() const;

    // The texts that began to be spoken so far, oldest first.
    std::vector<std::string> lines() const;
    // The texts spoken to their end, oldest first: not those cut off while the module was
    // busy with them (see speech_time).
    std::vector<std::string> whole_lines() const;
    // Waits until at least `count` texts were written. False on timeout.
    // The voice each text began to be spoken in, oldest first: "RATE PITCH VOLUME LANGUAGE",
    // rate, pitch and volume as the client set them (speech-dispatcher's -100 to 100).
    std::vector<std::string> voices() const;
    bool wait_for_lines(std::size_t count, std::chrono::milliseconds timeout) const;
    bool wait_for_whole_lines(std::size_t count, std::chrono::milliseconds timeout) const;
    const std::filesystem::path& capture_file() const { return capture_; }

  private:
    void wait_until_ready();
    // The server that the spawn command started, while it runs.
    std::optional<pid_t> spawned_server() const;
    void signal_server(int signal) const;

    TempDir dir_;
    std::filesystem::path socket_;
    std::filesystem::path capture_;
    std::filesystem::path whole_;
    std::filesystem::path voices_;
    std::filesystem::path spawn_command_;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace vorlan::test
