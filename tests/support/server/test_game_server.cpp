/*
 * Runs the Python test server as a child with pipes on its stdin and stdout: control lines go in,
 * and each report comes out as one line, "KIND CLIENT HEX". read_report polls the pipe up to a
 * deadline, splits whole lines off pending_ and parses them into events_. next_event takes from
 * the front of that queue, while take and find pick out a matching event and leave the others
 * queued. The constructor waits for the first report, "port N", before returning.
 */
#include "tests/support/server/test_game_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vorlan::test {

namespace {

std::string from_hex(const std::string& hex) {
    std::string out;
    // Two hex digits make one byte, and an odd last digit is dropped; to_hex below is its inverse,
    // turning byte 0x4A into "4a" (0x4A >> 4 is 4, 0x4A & 0xF is 10, "a").
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string to_hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

}  // namespace

TestGameServer::TestGameServer() {
    ::signal(SIGPIPE, SIG_IGN);  // a server that died must fail the test, not kill it
    int in[2], out[2];
    // O_CLOEXEC keeps the pipe ends out of other children; the dup2 onto 0 and 1 in the spawned
    // child clears that flag, so those copies survive exec.
    if (::pipe2(in, O_CLOEXEC) < 0 || ::pipe2(out, O_CLOEXEC) < 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const char* argv[] = {VORLAN_PYTHON, "-u", VORLAN_TEST_SERVER_SCRIPT, nullptr};
    int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The parent keeps only the write end of the server's input and the read end of its output.
    // With the child's ends closed above, the server sees end of input once to_server_ closes.
    to_server_ = in[1];
    from_server_ = out[0];
    if (rc != 0) throw std::runtime_error("the test game server could not be started");

    ServerEvent ready = next_event();  // "port N" reads as kind "port", client N
    if (ready.kind != "port") throw std::runtime_error("unexpected report: " + ready.kind);
    port_ = ready.client;
}

TestGameServer::~TestGameServer() {
    ::close(to_server_);  // end of input stops the server
    // SIGTERM follows in case end of input does not stop the server, and waitpid reaps it.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(from_server_);
}

bool TestGameServer::read_report(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // With try_take's deadline of now, the microseconds already gone truncate to 0 ms, so poll
    // only checks what is waiting, without blocking.
    if (left.count() < 0) return false;
    pollfd p{from_server_, POLLIN, 0};
    int rc = ::poll(&p, 1, static_cast<int>(left.count()));
    // An interrupted poll counts as progress, so the caller polls again with the time that is
    // left.
    if (rc < 0) return errno == EINTR;
    if (rc == 0) return false;
    char buf[4096];
    ssize_t n = ::read(from_server_, buf, sizeof buf);
    // End of output or a read error ends the wait as a time-out would.
    if (n <= 0) return false;
    pending_.append(buf, static_cast<std::size_t>(n));
    // A report split across reads stays in pending_ until its LF arrives; one read may also yield
    // several events.
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        events_.push_back(parse(pending_.substr(0, end)));
        pending_.erase(0, end + 1);
    }
    return true;
}

ServerEvent TestGameServer::parse(const std::string& report) {
    std::istringstream in(report);
    ServerEvent event;
    std::string hex;
    in >> event.kind >> event.client >> hex;
    event.line = from_hex(hex);
    return event;
}

ServerEvent TestGameServer::next_event(std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    // Events already queued are returned before any more are read.
    while (events_.empty())
        if (!read_report(deadline)) throw std::runtime_error("no event from the test server");
    ServerEvent event = events_.front();
    events_.pop_front();
    return event;
}

std::optional<ServerEvent> TestGameServer::find(std::string_view kind, int client) {
    auto it = std::find_if(events_.begin(), events_.end(), [&](const ServerEvent& e) {
        // An empty kind matches every kind; next_event_of uses this.
        return (kind.empty() || e.kind == kind) && e.client == client;
    });
    if (it == events_.end()) return std::nullopt;
    ServerEvent event = *it;
    events_.erase(it);
    return event;
}

ServerEvent TestGameServer::take(std::string_view kind, int client,
                                 std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Each round searches the whole queue again, including events read before this call, then
        // reads more until the deadline.
        if (auto event = find(kind, client)) return *event;
        if (!read_report(deadline))
            throw std::runtime_error("no " + std::string(kind) + " event of client " +
                                     std::to_string(client));
    }
}

ServerEvent TestGameServer::next_event_of(int client, std::chrono::milliseconds wait) {
    return take("", client, wait);
}

std::optional<ServerEvent> TestGameServer::try_take(std::string_view kind, int client) {
    // Reads without waiting until nothing more is ready, so every report already written is queued
    // before the search.
    while (read_report(std::chrono::steady_clock::now())) {
    }
    return find(kind, client);
}

std::string TestGameServer::next_line_from(int client, std::chrono::milliseconds wait) {
    return take("recv", client, wait).line;
}

void TestGameServer::inject(int client, std::string_view bytes) {
    // Hex encoding keeps LFs in the bytes from breaking the one-line control protocol.
    control("inject " + std::to_string(client) + " " + to_hex(bytes));
}

void TestGameServer::repeat(int client, std::string_view bytes, std::size_t count) {
    control("repeat " + std::to_string(client) + " " + std::to_string(count) + " " + to_hex(bytes));
}

void TestGameServer::stall(int client) { control("stall " + std::to_string(client)); }

void TestGameServer::resume(int client) { control("resume " + std::to_string(client)); }

void TestGameServer::drop(int client) { control("drop " + std::to_string(client)); }

void TestGameServer::control(const std::string& line) {
    const std::string whole = line + "\n";
    // A short write counts as failure too; with SIGPIPE ignored, writing to a server that has
    // exited gives an error here instead of killing the test.
    if (::write(to_server_, whole.data(), whole.size()) != static_cast<ssize_t>(whole.size()))
        throw std::runtime_error("the test server took no control line");
}

}  // namespace vorlan::test
