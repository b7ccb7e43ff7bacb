// A player whose network vanishes during a game, without a word: nothing more of it arrives,
// not even a reset. The test runs in a network of its own (a user and a network namespace,
// which Debian 12 lets any user make), where a blackhole route swallows what is sent to one
// loopback address: the game's connection to the server, made to that address, goes silent
// both ways, while the friend's connection, made to another, goes on. The figures are the
// real ones, so it takes about a minute.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "base/unique_fd.hpp"
#include "online/receive_pump.hpp"
#include "online/tcp_connection.hpp"
#include "tests/online/fakes.hpp"
#include "tests/support/server/vorlan_server.hpp"

namespace vorlan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* friends_address = "127.0.0.1";
constexpr const char* games_address = "127.0.0.2";

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    return static_cast<bool>(file.flush());
}

// Enters a user and a network namespace of its own, with its loopback up. The reason when
// it cannot; nothing when it could.
std::optional<std::string> enter_network_of_its_own() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return std::string("no user and network namespace: ") + std::strerror(errno);
    if (!write_file("/proc/self/setgroups", "deny") ||
        !write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return "the namespace's user could not be mapped";
    const UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    if (!fd || ::ioctl(fd.get(), SIOCGIFFLAGS, &loopback) != 0) return "no loopback";
    loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
    if (::ioctl(fd.get(), SIOCSIFFLAGS, &loopback) != 0) return "the loopback stays down";
    return std::nullopt;
}

// The friend's connection and what it has received so far.
struct Friend {
    TcpConnection link;
    std::string received;

    bool heard(std::string_view text) {
        received += link.receive(ReceivePump::read_size);
        return received.find(text) != std::string::npos;
    }
    bool hears_within_seconds(std::string_view text) {
        for (const auto end = Clock::now() + 10s; !heard(text) && Clock::now() < end;)
            std::this_thread::sleep_for(10ms);
        return heard(text);
    }
};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(VanishedPeer, TheServerDropsItItsFriendHearsQuitAndItsGameNotices) {
    // First of all: the process must have one thread to enter a namespace.
    if (const std::optional<std::string> reason = enter_network_of_its_own())
        GTEST_SKIP() << *reason;
    test::VorlanServer server({"--bind", "0.0.0.0"});

    Friend host;
    host.link.connect(friends_address, server.port());
    ASSERT_TRUE(host.link.send_line("new\n"));
    const std::string_view told = "Your game code is ";
    ASSERT_TRUE(host.hears_within_seconds(told)) << host.received;
    const std::string code = host.received.substr(host.received.find(told) + told.size(), 6);

    // The game: its connection and receive pump, a recording window.
    test::Log log;
    test::FakeWindow window(log);
    GameState state;
    std::ostringstream trace;
    ReceivePump pump(state, window, trace);
    auto game = std::make_shared<TcpConnection>();
    game->connect(games_address, server.port());
    pump.attach(game);
    ASSERT_TRUE(game->send_line("join " + code + "\n"));
    ASSERT_TRUE(host.hears_within_seconds("joined\r\n")) << host.received;

    // The game's network vanishes. Both ends give up on the other within a few minutes at
    // the most, the time that the test waits; the times it took are printed.
    ASSERT_EQ(std::system("ip route add blackhole 127.0.0.2/32 table local"), 0);
    const Clock::time_point start = Clock::now();
    std::optional<double> friend_heard_quit, game_noticed;
    while ((!friend_heard_quit || !game_noticed) && Clock::now() < start + 150s) {
        pump.tick();
        if (!game_noticed && std::count(log.begin(), log.end(), "connection lost") == 1)
            game_noticed = seconds_since(start);
        if (!friend_heard_quit && host.heard("\r\nquit\r\n"))
            friend_heard_quit = seconds_since(start);
        std::this_thread::sleep_for(300ms);
    }
    ASSERT_TRUE(friend_heard_quit) << server.log();
    ASSERT_TRUE(game_noticed) << ::testing::PrintToString(log);
    std::cout << "after the network vanished: the friend heard \"quit\" at " << *friend_heard_quit
              << " s; the game noticed at " << *game_noticed << " s\n";
    EXPECT_NE(server.log().find("leave game 1"), std::string::npos) << server.log();
    pump.tick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "connection lost"), 1) << "told once";
}

}  // namespace
}  // namespace vorlan
