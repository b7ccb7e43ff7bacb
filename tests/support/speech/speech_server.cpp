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

namespace vorlan::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto start_timeout = 10s;
constexpr auto stop_timeout = 2s;

bool safe_in_shell_quotes(const std::string& path) {
    return path.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
               "0123456789._+,-/") == std::string::npos;
}

// Run by the module for each text: the voice it is said in is written to the voice file, and
// the text as it begins to be spoken and, to the second file, once it has been spoken whole.
// The module kills it when the text is cut off, so that one is not written there.
std::string capture_script(const fs::path& begun, const fs::path& whole, const fs::path& voices,
                           std::chrono::milliseconds speech_time) {
    std::string script = "printf '%s %s %s %s\\n' \"$2\" \"$3\" \"$4\" \"$5\" >> '" +
                         voices.string() + "' || exit 1\n";
    script += "printf '%s\\n' \"$1\" >> '" + begun.string() + "' || exit 1\n";
    if (speech_time.count() > 0)
        script += "sleep " + std::to_string(speech_time.count() / 1000.0) + "\n";
    return script + "printf '%s\\n' \"$1\" >> '" + whole.string() + "'\n";
}

// The module runs the script for each text with the text put in place of $DATA, quoted for
// the shell, and the voice's rate, pitch and volume as speech-dispatcher holds them (-100 to
// 100; the factors are hundredths). No delimiter splits a text (0x1f never occurs in one),
// and texts stay UTF-8 for clients that give no language ("en" by default) or take it from a
// C locale ("c").
std::string module_config(const fs::path& script) {
    std::string config = R"(GenericExecuteSynth "sh ')" + script.string() +
                         R"(' '$DATA' '$RATE' '$PITCH' '$VOLUME' '$LANGUAGE'"
GenericLanguage "c" "en" "utf-8"
GenericMaxChunkLength 1000000
)";
    for (const char* factor : {"Rate", "Pitch", "Volume"})
        config += std::string("Generic") + factor + "Add 0\nGeneric" + factor +
                  "Multiply 100\nGeneric" + factor + "ForceInteger 1\n";
    for (const char* language : {"en", "en-GB", "de", "es", "fr", "it", "nl", "pt", "pt-BR", "ru"})
        config += std::string("GenericLanguage \"") + language + "\" \"" + language +
                  "\" \"utf-8\"\nAddVoice \"" + language + "\" \"MALE1\" \"capture\"\n";
    return config + "GenericDelimiters \"\x1f\"\n";
}

// The generic module needs an audio output even though it plays nothing: ALSA's null device.
// A server started with --spawn serves only the socket that its configuration names.
std::string server_config(const fs::path& logs, const fs::path& socket) {
    return "LogDir \"" + logs.string() + "\"\n" + "CommunicationMethod \"unix_socket\"\n" +
           "SocketPath \"" + socket.string() + "\"\n" + R"(LogLevel 3
SymbolsPreproc "none"
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule "capture"
)";
}

// `text` with every "{dir}" replaced by `dir`.
std::string in_folder(std::string text, const fs::path& dir) {
    const std::string mark = "{dir}";
    for (auto at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + dir.string().size()))
        text.replace(at, mark.size(), dir.string());
    return text;
}

// libspeechd runs the spawn command with --spawn and the address it asks for; the server
// then turns into a daemon once it accepts clients there.
std::string spawn_script(const fs::path& dir) {
    return in_folder(R"(#!/bin/sh
printf '%s\n' "$*" >> '{dir}/log/spawns.txt'
[ -e '{dir}/refuse-spawn' ] && exit 1
export XDG_RUNTIME_DIR='{dir}' XDG_CACHE_HOME='{dir}/cache' XDG_CONFIG_HOME='{dir}/config'
exec speech-dispatcher "$@" --timeout 10 --config-dir '{dir}/conf' \
  --pid-file '{dir}/speechd.pid' --log-dir '{dir}/log'
)",
                     dir);
}

// The complete lines of a file that another process appends to.
std::vector<std::string> complete_lines(const fs::path& path) {
    std::istringstream text(read_file(path));
    std::vector<std::string> result;
    // A last line without its end is still being written.
    for (std::string line; std::getline(text, line);)
        if (!text.eof()) result.push_back(line);
    return result;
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
                                            : fs::absolute(options.capture_file)),
      whole_(dir_.path() / "spoken-whole.txt"),
      voices_(dir_.path() / "voices.txt"),
      spawn_command_(dir_.path() / "spawn-speechd") {
    if (!safe_in_shell_quotes(capture_.string()) || !safe_in_shell_quotes(dir_.path().string()))
        throw std::invalid_argument("unsupported characters in path " + capture_.string());
    if (socket_.string().size() >= sizeof(sockaddr_un::sun_path))
        throw std::invalid_argument("socket path too long: " + socket_.string());
    fs::create_directories(dir_.path() / "conf" / "modules");
    fs::create_directories(dir_.path() / "log");
    const fs::path script = dir_.path() / "capture.sh";
    write_file(script, capture_script(capture_, whole_, voices_, options.speech_time));
    write_file(dir_.path() / "conf" / "speechd.conf", server_config(dir_.path() / "log", socket_));
    write_file(dir_.path() / "conf" / "modules" / "capture.conf", module_config(script));
    write_file(spawn_command_, spawn_script(dir_.path()));
    fs::permissions(spawn_command_, fs::perms::owner_exec, fs::perm_options::add);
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

void SpeechServer::stop() {
    process_.reset();
    if (const auto pid = spawned_server()) {
        ::kill(*pid, SIGTERM);
        if (!eventually([this] { return !spawned_server(); }, stop_timeout)) ::kill(*pid, SIGKILL);
    }
}

void SpeechServer::kill() {
    signal_server(SIGKILL);
    stop();
}

void SpeechServer::pause() { signal_server(SIGSTOP); }

void SpeechServer::resume() { signal_server(SIGCONT); }

void SpeechServer::signal_server(int signal) const {
    if (process_) process_->signal(signal);
    if (const auto pid = spawned_server()) ::kill(*pid, signal);
}

// The pid file of a server that has ended may still be there, naming a process that has
// gone or by now another program: only a spawned server of this folder counts.
std::optional<pid_t> SpeechServer::spawned_server() const {
    std::istringstream file(read_file(dir_.path() / "speechd.pid"));
    pid_t pid = 0;
    if (!(file >> pid) || pid <= 0) return std::nullopt;
    const std::string command = read_file("/proc/" + std::to_string(pid) + "/cmdline");
    if (command.find("--spawn") == std::string::npos ||
        command.find((dir_.path() / "conf").string()) == std::string::npos)
        return std::nullopt;
    return pid;
}

std::string SpeechServer::address() const { return "unix_socket:" + socket_.string(); }

void SpeechServer::point_clients_here() const {
    setenv("SPEECHD_ADDRESS", address().c_str(), 1);
    setenv("SPEECHD_CMD", spawn_command_.c_str(), 1);
}

void SpeechServer::refuse_spawning(bool refused) {
    const fs::path flag = dir_.path() / "refuse-spawn";
    if (refused)
        write_file(flag, "");
    else
        fs::remove(flag);
}

std::vector<std::string> SpeechServer::spawn_requests() const {
    return complete_lines(dir_.path() / "log" / "spawns.txt");
}

std::vector<std::string> SpeechServer::lines() const { return complete_lines(capture_); }

std::vector<std::string> SpeechServer::whole_lines() const { return complete_lines(whole_); }

std::vector<std::string> SpeechServer::voices() const { return complete_lines(voices_); }

bool SpeechServer::wait_for_lines(std::size_t count, std::chrono::milliseconds timeout) const {
    return eventually([&] { return lines().size() >= count; }, timeout);
}

bool SpeechServer::wait_for_whole_lines(std::size_t count,
                                        std::chrono::milliseconds timeout) const {
    return eventually([&] { return whole_lines().size() >= count; }, timeout);
}

}  // namespace vorlan::test
