#include "tests/support/speech/speech_server.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "tests/support/common/files.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::fixture {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto start_timeout = 10s;

bool safe_in_shell_quotes(const std::string& path) {
    return path.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
               "0123456789._+,-/") == std::string::npos;
}

// The module runs the command for each text with the text put in place of $DATA, quoted for
// the shell. No delimiter splits a text (0x1f never occurs in one), and texts stay UTF-8 for
// clients that give no language ("en" by default) or take it from a C locale ("c").
std::string module_config(const fs::path& capture, std::chrono::milliseconds speech_time) {
    std::string command = R"(printf '%s\\n' '$DATA' >> ')" + capture.string() + "'";
    if (speech_time.count() > 0)
        command += " && sleep " + std::to_string(speech_time.count() / 1000.0);
    return "GenericExecuteSynth \"" + command + "\"\n" + R"(GenericLanguage "en" "en" "utf-8"
GenericLanguage "c" "en" "utf-8"
AddVoice "en" "MALE1" "capture"
GenericMaxChunkLength 1000000
GenericDelimiters ")" +
           "\x1f" + "\"\n";
}

// The generic module needs an audio output even though it plays nothing: ALSA's null device.
std::string server_config(const fs::path& logs) {
    return "LogDir \"" + logs.string() + "\"\n" + R"(LogLevel 3
SymbolsPreproc "none"
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule "capture"
)";
}

bool accepts_connections(const fs::path& socket_path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

SpeechServer::SpeechServer(SpeechServerOptions options)
    : dir_("vorlan-speechd"),
      socket_(dir_.path() / "speechd.sock"),
      capture_(options.capture_file.empty() ? dir_.path() / "spoken.txt"
                                            : fs::absolute(options.capture_file)) {
    if (!safe_in_shell_quotes(capture_.string()) || !safe_in_shell_quotes(dir_.path().string()))
        throw std::invalid_argument("unsupported characters in path " + capture_.string());
    if (socket_.string().size() >= sizeof(sockaddr_un::sun_path))
        throw std::invalid_argument("socket path too long: " + socket_.string());
    fs::create_directories(dir_.path() / "conf" / "modules");
    fs::create_directories(dir_.path() / "log");
    write_file(dir_.path() / "conf" / "speechd.conf", server_config(dir_.path() / "log"));
    write_file(dir_.path() / "conf" / "modules" / "capture.conf",
               module_config(capture_, options.speech_time));
    start();
}

SpeechServer::~SpeechServer() { stop(); }

void SpeechServer::start() {
    stop();
    const fs::path& dir = dir_.path();
    const std::vector<std::string> argv = {"speech-dispatcher",
                                           "--run-single",
                                           "--timeout",
                                           "0",
                                           "--config-dir",
                                           (dir / "conf").string(),
                                           "--communication-method",
                                           "unix_socket",
                                           "--socket-path",
                                           socket_.string(),
                                           "--pid-file",
                                           (dir / "speechd.pid").string(),
                                           "--log-dir",
                                           (dir / "log").string()};
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.string(),
                                          "XDG_CACHE_HOME=" + (dir / "cache").string(),
                                          "XDG_CONFIG_HOME=" + (dir / "config").string()};
    process_ = std::make_unique<ChildProcess>(
        argv, ChildOptions{.env = env, .log = dir / "log" / "output.txt"});
    wait_until_ready();
}

void SpeechServer::wait_until_ready() {
    const bool ready = eventually(
        [this] { return process_->exited() || accepts_connections(socket_); }, start_timeout);
    if (ready && !process_->exited()) return;
    const std::string log = read_file(dir_.path() / "log" / "output.txt") +
                            read_file(dir_.path() / "log" / "speech-dispatcher.log");
    stop();
    throw std::runtime_error("private speech-dispatcher did not start:\n" + log);
}

void SpeechServer::stop() { process_.reset(); }

void SpeechServer::kill() {
    if (process_) process_->signal(SIGKILL);
    stop();
}

void SpeechServer::pause() {
    if (process_) process_->signal(SIGSTOP);
}

void SpeechServer::resume() {
    if (process_) process_->signal(SIGCONT);
}

std::string SpeechServer::address() const { return "unix_socket:" + socket_.string(); }

void SpeechServer::point_clients_here() const {
    setenv("SPEECHD_ADDRESS", address().c_str(), 1);
    setenv("SPEECHD_CMD", refusing_spawn_command, 1);
}

std::vector<std::string> SpeechServer::lines() const {
    std::istringstream text(read_file(capture_));
    std::vector<std::string> result;
    // A last line without its end is still being written.
    for (std::string line; std::getline(text, line);)
        if (!text.eof()) result.push_back(line);
    return result;
}

bool SpeechServer::wait_for_lines(std::size_t count, std::chrono::milliseconds timeout) const {
    return eventually([&] { return lines().size() >= count; }, timeout);
}

}  // namespace vorlan::fixture
