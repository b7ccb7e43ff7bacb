// The built server over loopback: a game's pairing and relay, its bounds on a line and on
// what waits for a client that does not read, the time to identify, its keepalive, and its
// shutdown.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/unique_fd.hpp"
#include "server/limits.hpp"
#include "tests/support/server/keepalive_check.hpp"
#include "tests/support/server/vorlan_server.hpp"

namespace vorlan::server {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t max_line = std::size_t{1} << 20;

// A client of the server: it writes lines ended by LF and reads lines ended by CR LF.
class Client {
  public:
    // `receive_buffer`: a small one holds little of what the server sends unread.
    explicit Client(int port, int receive_buffer = 0)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (receive_buffer > 0)
            ::setsockopt(fd_.get(), SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        const timeval send_wait{20, 0};  // a server that stops reading fails the test
        ::setsockopt(fd_.get(), SOL_SOCKET, SO_SNDTIMEO, &send_wait, sizeof send_wait);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::connect(fd_.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("no connection to the server");
    }

    // Writes the bytes whole; false when the server closed the connection.
    bool write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool send(std::string_view line) { return write(std::string(line) + "\n"); }

    int local_port() const {
        sockaddr_in own{};
        socklen_t size = sizeof own;
        ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&own), &size);
        return ntohs(own.sin_port);
    }

    // The next line without its CR LF; nothing once the server has closed the connection.
    std::optional<std::string> line(std::chrono::seconds wait = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (const std::size_t end = received_.find("\r\n"); end != std::string::npos) {
                std::string line = received_.substr(0, end);
                received_.erase(0, end + 2);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd_.get(), POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                throw std::runtime_error("no line from the server in time");
            char buffer[65536];
            const ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, 0);
            if (n <= 0) return std::nullopt;
            received_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Reads until the server closes the connection, then closes this end; the lines that
    // came before.
    std::vector<std::string> lines_until_closed() {
        std::vector<std::string> lines;
        while (std::optional<std::string> next = line()) lines.push_back(*next);
        fd_.close();
        return lines;
    }

  private:
    UniqueFd fd_;
    std::string received_;
};

const std::string greeting = "speak|Connected to the game server.";

// A host and a joiner of one game.
struct Game {
    explicit Game(int port, int joiner_receive_buffer = 0)
        : host(port), joiner(port, joiner_receive_buffer) {
        host.send("vorlan");
        host.send("new");
        EXPECT_EQ(host.line(), greeting);
        const std::string told = host.line().value();
        code = told.substr(told.find_first_of("0123456789"), 6);
        EXPECT_EQ(told, "speak|Your game code is " + code + ".");
        joiner.send("vorlan");
        joiner.send("join " + code);
        EXPECT_EQ(joiner.line(), greeting);
        EXPECT_EQ(host.line(), "joined");
    }

    Client host;
    Client joiner;
    std::string code;
};

TEST(Program, PairsTwoPlayersAndRelaysTheirLinesWithoutLoggingThem) {
    test::VorlanServer server;
    Game game(server.port());
    game.host.send("send speak|hush, a secret");
    EXPECT_EQ(game.joiner.line(), "speak|hush, a secret");
    game.joiner.write("send  status_update|[hush]\r\n");
    EXPECT_EQ(game.host.line(), "status_update|[hush]");
    game.joiner.send("quit");
    EXPECT_EQ(game.host.line(), "quit");
    EXPECT_EQ(game.joiner.line(), "mainmenu");

    const std::string log = server.log();
    for (const char* event : {" connect\n", " identify\n", " new game 1\n", " join game 1\n",
                              " pair game 1 with 127.0.0.1:", " quit game 1\n"})
        EXPECT_NE(log.find(event), std::string::npos) << event << " not in:\n" << log;
    EXPECT_EQ(log.find("hush"), std::string::npos) << log;
    EXPECT_EQ(log.find(game.code), std::string::npos) << log;
}

// Games whose players are served by different threads at once: every line reaches its own
// partner, whole and in order, and no other.
TEST(Program, ManyGamesAtOnceEachLineReachesOnlyItsPartnerInOrder) {
    test::VorlanServer server({"--threads", "4"});
    std::vector<std::unique_ptr<Game>> games;
    for (int i = 0; i < 16; ++i) games.push_back(std::make_unique<Game>(server.port()));
    constexpr int lines = 200;
    const auto line = [](const Game& game, const char* from, int i) {
        return game.code + " " + from + " " + std::to_string(i);
    };
    for (int i = 0; i < lines; ++i) {
        for (const auto& game : games) {
            game->host.send("send speak|" + line(*game, "host", i));
            game->joiner.send("send speak|" + line(*game, "joiner", i));
        }
    }
    for (const auto& game : games) {
        for (int i = 0; i < lines; ++i) {
            ASSERT_EQ(game->joiner.line(), "speak|" + line(*game, "host", i));
            ASSERT_EQ(game->host.line(), "speak|" + line(*game, "joiner", i));
        }
    }
}

TEST(Program, TheLongestLinePassesAndALongerOneClosesItsConnection) {
    test::VorlanServer server;
    Game game(server.port());
    const std::string longest = "send " + std::string(max_line - 5, 'a');
    game.host.write(longest + "\r\n");
    EXPECT_EQ(game.joiner.line(), std::string(max_line - 5, 'a'));

    game.host.write(std::string(max_line + 2, 'b'));
    EXPECT_EQ(game.host.lines_until_closed(), std::vector<std::string>{});
    EXPECT_EQ(game.joiner.line(), "quit");
    EXPECT_NE(server.log().find("drop: line too long"), std::string::npos);
}

TEST(Program, AClientThatDoesNotReadIsClosedAndTheSenderGoesOn) {
    test::VorlanServer server;
    Game game(server.port(), 4096);
    // Far more than the bound on what waits for a client and the system's own buffers.
    const std::string line = "send " + std::string(max_line - 5, 'c') + "\n";
    int written = 0;
    while (written < 64 && game.host.write(line)) ++written;
    EXPECT_EQ(written, 64) << "the server stopped reading the sender";
    EXPECT_EQ(game.host.line(), "quit");
    EXPECT_NE(server.log().find("drop: output not read"), std::string::npos);
}

TEST(Program, AConnectionMustIdentifyItselfFirstAndInTime) {
    test::VorlanServer server({"--identify-seconds", "1"});
    Client silent(server.port());
    Client wrong(server.port());
    wrong.send("new");
    EXPECT_EQ(wrong.lines_until_closed(), std::vector<std::string>{});
    EXPECT_EQ(silent.lines_until_closed(), std::vector<std::string>{});
    const std::string log = server.log();
    EXPECT_NE(log.find("drop: no identifier line\n"), std::string::npos) << log;
    EXPECT_NE(log.find("drop: no identifier line in time"), std::string::npos) << log;
}

TEST(Program, OnSigtermEveryClientIsToldAndClosedAndTheServerEndsWell) {
    test::VorlanServer server;
    Game game(server.port());
    Client waiting(server.port());
    waiting.send("vorlan");
    EXPECT_EQ(waiting.line(), greeting);
    Client unidentified(server.port());

    server.signal(SIGTERM);
    const std::vector<std::string> told = {"speak|The game server is closing.", "mainmenu"};
    EXPECT_EQ(game.host.lines_until_closed(), told);
    EXPECT_EQ(game.joiner.lines_until_closed(), told);
    EXPECT_EQ(waiting.lines_until_closed(), told);
    EXPECT_EQ(unidentified.lines_until_closed(), std::vector<std::string>{});
    EXPECT_EQ(server.wait(), 0);
}

int port_of(int fd, int (*name)(int, sockaddr*, socklen_t*)) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (name(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// A copy of the server's socket of the connection from `client_port`, taken from the
// running program. Debian 12's C library declares pidfd_getfd without C linkage.
UniqueFd server_end(pid_t server, int client_port) {
    const UniqueFd process(static_cast<int>(::syscall(SYS_pidfd_open, server, 0)));
    if (!process) throw std::runtime_error("pidfd_open: " + std::string(std::strerror(errno)));
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(server) + "/fd")) {
        const int target = std::stoi(entry.path().filename());
        UniqueFd copy(static_cast<int>(::syscall(SYS_pidfd_getfd, process.get(), target, 0)));
        if (copy && port_of(copy.get(), ::getpeername) == client_port) return copy;
    }
    throw std::runtime_error("the server has no connection from port " +
                             std::to_string(client_port));
}

// Read back from the running server.
TEST(Program, EveryConnectionProbesASilentClient) {
    test::VorlanServer server;
    Game game(server.port());
    for (Client* client : {&game.host, &game.joiner})
        EXPECT_TRUE(test::probes_as(server_end(server.pid(), client->local_port()).get(),
                                    Limits{}.keepalive));
    EXPECT_EQ(Limits{}.idle_time, std::chrono::hours(2)) << "a player who thinks may take long";
}

}  // namespace
}  // namespace vorlan::server
