// A private speech-dispatcher for tests: its own configuration, socket and logs in a fresh
// temporary folder, and one output module that appends every text it is given to a file,
// one per line (a text holding a line break takes several), instead of speaking it. Nothing
// of the system's own server is used. The server is killed when the thread that started it
// ends, so a crashed test leaves none behind.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/child_process.hpp"

namespace vorlan::fixture {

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
    // SIGTERM, then SIGKILL after a short wait.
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
    // Sets SPEECHD_ADDRESS to this server and SPEECHD_CMD to a program that refuses, so
    // that libspeechd in this process, and in the programs it starts, never starts the
    // system's own server. Call before any thread that reads the environment is running.
    void point_clients_here() const;

    // The texts written so far, oldest first.
    std::vector<std::string> lines() const;
    // Waits until at least `count` texts were written. False on timeout.
    bool wait_for_lines(std::size_t count, std::chrono::milliseconds timeout) const;
    const std::filesystem::path& capture_file() const { return capture_; }

  private:
    void wait_until_ready();

    TempDir dir_;
    std::filesystem::path socket_;
    std::filesystem::path capture_;
    std::unique_ptr<ChildProcess> process_;
};

// The program that SPEECHD_CMD names so that autospawning fails at once.
inline constexpr const char* refusing_spawn_command = "/bin/false";

}  // namespace vorlan::fixture
