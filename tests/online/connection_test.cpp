/*
 * Tests the online client against real loopback sockets. A ConnectAttempt runs on its own thread,
 * sends the identifier line and publishes its TcpConnection into the GameState's socket. A test
 * game server then pairs two clients and forwards their lines, and a ReceivePump reads that
 * traffic. The tests also cover how TcpConnection writes behave with long lines, stalled or absent
 * peers and its own close(), which ways the server can end a connection count as a loss, and that
 * writes raise no SIGPIPE.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <thread>

#include "online/client_lines.hpp"
#include "online/connect_attempt.hpp"
#include "online/receive_pump.hpp"
#include "online/state_relay.hpp"
#include "tests/online/fakes.hpp"
#include "tests/support/server/keepalive_check.hpp"
#include "tests/support/server/loopback_port.hpp"
#include "tests/support/server/test_game_server.hpp"

namespace vorlan {
namespace {

using namespace std::chrono_literals;

using test::LoopbackPort;

// Runs the attempt on a thread and joins it at once, so the call blocks until the attempt ends;
// any result other than connected throws.
std::shared_ptr<TcpConnection> connect_to(GameState& state, int port) {
    ConnectAttempt attempt;
    std::thread thread([&] { attempt.run(state, "localhost", port); });
    thread.join();
    if (attempt.state() != ConnectState::connected) throw std::runtime_error("not connected");
    return attempt.connection();
}

// Reads until `expected` bytes have arrived or a few seconds have passed.
std::string receive_bytes(ServerLink& link, std::size_t expected) {
    std::string got;
    // Polls every 5 ms for at most 5 s; on timeout the shorter text is returned, and the caller's
    // comparison then fails.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (got.size() < expected && std::chrono::steady_clock::now() < deadline) {
        got += link.receive(ReceivePump::read_size);
        std::this_thread::sleep_for(5ms);
    }
    return got;
}

// Only the length of `expected` is used here; comparing the text is left to the caller.
std::string receive_line(ServerLink& link, const std::string& expected) {
    return receive_bytes(link, expected.size());
}

TEST(Connecting, SendsTheIdentifierFirstAndPublishesTheSocket) {
    test::TestGameServer server;
    GameState state;
    ConnectAttempt attempt;
    // Before run() has been called the attempt already reports connecting.
    EXPECT_EQ(attempt.state(), ConnectState::connecting);
    std::thread thread([&] { attempt.run(state, "localhost", server.port()); });
    thread.join();
    ASSERT_EQ(attempt.state(), ConnectState::connected);
    // A successful run stores the connection in the state, so send_client_line can reach it.
    EXPECT_EQ(state.socket(), attempt.connection());
    EXPECT_EQ(server.next_event().kind, "connect");
    // The identifier is the first line the server gets from client 1.
    EXPECT_EQ(server.next_line_from(1), "vorlan");

    // Non-blocking from now on: an idle connection reads nothing, at once.
    EXPECT_EQ(attempt.connection()->receive(ReceivePump::read_size), "");
    // With no game open the server answers "code" with a speak line ending in CRLF.
    send_client_line(state, "code");
    EXPECT_EQ(server.next_line_from(1), "code");
    EXPECT_EQ(receive_line(*attempt.connection(), "speak|You have no game open.\r\n"),
              "speak|You have no game open.\r\n");
}

TEST(Connecting, FailsWhenTheServerCannotBeReached) {
    LoopbackPort closed_port(false);
    // Neither target can connect: a loopback port that is not listening, and a name under
    // .invalid, which DNS never resolves.
    for (auto [host, port] : {std::pair<std::string, int>{"localhost", closed_port.port},
                              {"no-such-host.invalid", 8005}}) {
        GameState state;
        ConnectAttempt attempt;
        attempt.run(state, host, port);
        EXPECT_EQ(attempt.state(), ConnectState::failed) << host;
        // After a failed attempt no socket is published, so a relay through the state reports
        // failure.
        EXPECT_FALSE(StateRelay(state).play("tap.ogg")) << host;
    }
}

TEST(Connecting, AnAbortedAttemptFails) {
    test::TestGameServer server;
    GameState state;
    ConnectAttempt attempt;
    // An abort made before run() makes the later run fail without connecting.
    attempt.abort();
    attempt.run(state, "localhost", server.port());
    EXPECT_EQ(attempt.state(), ConnectState::failed);
}

TEST(Connecting, AbortEndsAConnectThatIsWaiting) {
    // A listener that never accepts: once its queue is full the next connect waits.
    LoopbackPort listener(true);
    listener.fill_queue();
    GameState state;
    ConnectAttempt attempt;
    std::thread thread([&] { attempt.run(state, "localhost", listener.port); });
    // The pause lets the thread get into the waiting connect before the state is checked and the
    // abort is made.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(attempt.state(), ConnectState::connecting);
    // The abort comes from another thread and ends the connect that is blocked.
    attempt.abort();
    thread.join();
    EXPECT_EQ(attempt.state(), ConnectState::failed);
}

TEST(GameServer, PairsTwoPlayersAndPassesTheirLines) {
    test::TestGameServer server;
    GameState host_state, joiner_state;
    auto host = connect_to(host_state, server.port());
    auto joiner = connect_to(joiner_state, server.port());

    send_client_line(host_state, new_game_line);
    send_client_line(host_state, code_line);
    std::string told =
        receive_bytes(*host, std::string("speak|Your game code is 1234.\r\n").size());
    ASSERT_TRUE(told.starts_with("speak|Your game code is ")) << told;
    // The prefix "speak|Your game code is " is 24 characters, and the next 4 are the code.
    std::string code = told.substr(24, 4);

    send_client_line(joiner_state, join_line(code));
    EXPECT_EQ(receive_line(*host, "joined\r\n"), "joined\r\n");
    send_client_line(host_state, board_line(true, test::english_rules()));
    // The server forwards the board line without "send " and ends it with CRLF.
    const std::string board =
        "board|black|" + to_json_text(rules_json(test::english_rules())) + "\r\n";
    EXPECT_EQ(receive_line(*joiner, board), board);
    // The status line goes out with two blanks after "send", and the host gets it without that
    // prefix.
    send_client_line(joiner_state, "send  status_update|[true]");
    EXPECT_EQ(receive_line(*host, "status_update|[true]\r\n"), "status_update|[true]\r\n");
    EXPECT_TRUE(StateRelay(host_state).speak("soldier moved from C3 to D4"));
    EXPECT_EQ(receive_line(*joiner, "speak|soldier moved from C3 to D4\r\n"),
              "speak|soldier moved from C3 to D4\r\n");

    // After the login line the server asks for a name, and the next plain line is taken as the
    // answer.
    send_client_line(joiner_state, login_line);
    EXPECT_EQ(receive_line(*joiner, "ask|What is your name?\r\n"), "ask|What is your name?\r\n");
    send_client_line(joiner_state, "Ann");
    EXPECT_EQ(receive_line(*joiner, "message|You are logged in as Ann.|Login\r\n"),
              "message|You are logged in as Ann.|Login\r\n");

    // A quit from the joiner tells the host "quit" and sends the joiner back to the main menu.
    send_client_line(joiner_state, quit_line);
    EXPECT_EQ(receive_line(*host, "quit\r\n"), "quit\r\n");
    EXPECT_EQ(receive_line(*joiner, "mainmenu\r\n"), "mainmenu\r\n");
}

TEST(GameServer, PumpReadsLinesAsTheyArrive) {
    test::TestGameServer server;
    GameState state;
    test::Log log;
    test::FakeWindow window(log);
    std::ostringstream trace;
    ReceivePump pump(state, window, trace);
    pump.attach(connect_to(state, server.port()));
    // Drops the identifier line so that the next lines from client 1 are the test's own.
    server.next_line_from(1);

    // "speak|two" is split across two injections, and the pump must join the pieces before it
    // acts.
    server.inject(1, "speak|one\r\nspe");
    server.inject(1, "ak|two\r\nmainmenu\r\n");
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (log.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        pump.tick();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(log, (test::Log{"speak:one", "speak:two", "main menu"}));
    // The mainmenu line closed the connection, so a later relay fails and the server sees the
    // close.
    EXPECT_FALSE(StateRelay(state).play("tap.ogg"));  // the connection is closed
    EXPECT_NO_THROW(server.take("close", 1));
}

// Ticks the pump against the real connection until `done` holds or a few seconds pass.
template <class Done>
bool tick_until(ReceivePump& pump, Done done) {
    // Gives up after 10 s and returns false, so a hang shows as a failed expectation and not a
    // stuck test.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump.tick();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Connects in its constructor and drops the identifier line. Members are built in declaration
// order, so state, window and trace exist before the pump that uses them.
class PumpAgainstTheServer : public testing::Test {
  protected:
    PumpAgainstTheServer() {
        pump.attach(connect_to(state, server.port()));
        server.next_line_from(1);
    }

    test::TestGameServer server;
    GameState state;
    test::Log log;
    test::FakeWindow window{log};
    std::ostringstream trace;
    ReceivePump pump{state, window, trace};
};

TEST_F(PumpAgainstTheServer, TheServerClosingTheConnectionIsToldAfterItsLastLines) {
    server.inject(1, "speak|one\r\nspeak|two\r\n");
    // The server drops the connection right after the two lines; the lines must still be carried
    // out before the loss is reported.
    server.drop(1);
    EXPECT_TRUE(tick_until(pump, [&] { return log.size() == 3; }));
    // Ten more ticks show that the loss is reported only once.
    for (int tick = 0; tick < 10; ++tick) pump.tick();
    EXPECT_EQ(log, (test::Log{"speak:one", "speak:two", "connection lost"}));
    EXPECT_FALSE(StateRelay(state).play("tap.ogg"));  // the connection is closed
}

TEST_F(PumpAgainstTheServer, AnEndlessLineIsDroppedAndTheConnectionGoesOn) {
    server.inject(1, "speak|before\r\nspeak|");
    // 3 << 20 bytes (3 MiB) with no line end follow "speak|", well past the line bound.
    server.repeat(1, "\xff", 3 << 20);
    std::size_t largest = 0;
    EXPECT_TRUE(tick_until(pump, [&] {
        // Tracks the largest the pump's buffer gets while the flood is read.
        largest = std::max(largest, pump.buffer().size());
        return server.try_take("sent", 1).has_value();
    }));
    // The CRLF ends the dropped line, and the line after it must be carried out as usual.
    server.inject(1, "\r\nspeak|after\r\n");
    EXPECT_TRUE(tick_until(pump, [&] { return log.size() == 2; }));
    EXPECT_EQ(log, (test::Log{"speak:before", "speak:after"}));
    // The buffer never holds more than one bounded line plus one read.
    EXPECT_LE(largest, ReceivePump::max_line + ReceivePump::read_size);
    const std::string traced = trace.str();
    EXPECT_NE(traced.find("[a line longer than 1048576 bytes was dropped]\n"), std::string::npos);
    // Even with 3 MiB dropped, the trace stays within 16 times the line bound.
    EXPECT_LE(traced.size(), 16 * ReceivePump::max_line);
}

TEST_F(PumpAgainstTheServer, AFloodOfEmptyLinesIsCarriedOutInOrder) {
    // 51200 empty lines, 102400 bytes in all, come before one real line.
    server.repeat(1, "\r\n", 51200);
    server.repeat(1, "speak|after\r\n", 1);
    EXPECT_TRUE(tick_until(pump, [&] { return !log.empty(); }));
    EXPECT_EQ(log, test::Log{"speak:after"});
    // After a CRLF the pump keeps the LF in its buffer, so "\n" is what is left once every line
    // has been carried out.
    EXPECT_EQ(pump.buffer(), "\n");
}

TEST(TcpConnectionWrites, ALongLineArrivesWholeWhileThePeerReads) {
    LoopbackPort listener(true);
    GameState state;
    std::string received;
    // The peer drains everything until the client closes, so the long send can finish.
    std::thread reader([&] {
        int peer = ::accept(listener.fd, nullptr, nullptr);
        char buf[65536];
        for (ssize_t n; (n = ::read(peer, buf, sizeof buf)) > 0;) received.append(buf, n);
        ::close(peer);
    });
    auto connection = connect_to(state, listener.port);
    // 8 << 20 bytes, 8 MiB, in a single line.
    const std::string line = "send speak|" + std::string(8 << 20, 'x') + "\n";
    EXPECT_TRUE(connection->send_line(line));
    connection->close();
    reader.join();
    // The identifier line comes first, then the long line whole and in order.
    EXPECT_EQ(received, "vorlan\n" + line);
}

TEST(TcpConnectionWrites, APeerThatTakesNothingFailsTheSendAndEndsTheConnection) {
    LoopbackPort listener(true);
    GameState state;
    auto connection = connect_to(state, listener.port);
    int peer = ::accept(listener.fd, nullptr, nullptr);
    EXPECT_FALSE(connection->lost());
    // The accepted peer never reads, so a 64 MiB line cannot be written; the send fails and the
    // connection becomes lost.
    EXPECT_FALSE(connection->send_line(std::string(64 << 20, 'x') + "\n"));
    EXPECT_TRUE(connection->lost());
    // Once lost, even a short line is refused.
    EXPECT_FALSE(connection->send_line("quit\n"));
    ::close(peer);
}

// This process's socket connected to `port` on the loopback host; -1 when there is none.
int socket_to(int port) {
    // Tries descriptors 0 to 1023 with getpeername. A socket accepted in this process has the
    // client's port as its peer, so the match is the client side connected to `port`.
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == port)
            return fd;
    }
    return -1;
}

// A server that stops reading: the line that cannot be written within the wait closes the
// connection, so that no later line waits for it again.
TEST(TcpConnectionWrites, ALineThatCannotBeWrittenInTimeEndsTheConnection) {
    test::TestGameServer server;
    GameState state;
    auto connection = connect_to(state, server.port());
    // Drops the identifier line, then the server stops reading from client 1.
    server.next_line_from(1);
    server.stall(1);
    // A small send buffer and lines of one byte: the buffers fill after a few lines, and
    // the line that fails is not written in part but not at all.
    const int fd = socket_to(server.port());
    const int small = 4096;
    // A 4096-byte send buffer makes the buffers fill after fewer one-byte lines.
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    std::size_t written = 0;
    while (connection->send_line("\n")) ASSERT_LT(++written, 64u << 20);
    server.resume(1);
    // Resuming the server does not bring the connection back: it ended with the failed write.
    EXPECT_FALSE(connection->send_line("code\n"));
    EXPECT_TRUE(connection->lost());

    // The server reads the lines written, then the end of the connection.
    for (std::size_t read = 0; read < written; ++read) ASSERT_EQ(server.next_line_from(1), "");
    EXPECT_NO_THROW(server.take("close", 1));
    EXPECT_FALSE(server.try_take("recv", 1).has_value());
}

TEST(TcpConnectionWrites, NothingAfterClose) {
    test::TestGameServer server;
    GameState state;
    auto connection = connect_to(state, server.port());
    server.next_line_from(1);
    connection->close();
    EXPECT_FALSE(connection->send_line("code\n"));
    EXPECT_EQ(connection->receive(ReceivePump::read_size), "");
    EXPECT_NO_THROW(server.take("close", 1));
    // A close made by the game leaves lost() false.
    EXPECT_FALSE(connection->lost()) << "closed by the game, not lost";
}

// How a connection ends on the server's side, at a listener of the test's own: whether the
// game's connection then counts as lost once it has read.
TEST(TcpConnectionEnds, AnEndThatTheGameDidNotMakeIsALoss) {
    struct Case {
        const char* name;
        void (*end)(int peer);
        bool lost;
    } cases[] = {
        {"closed", [](int peer) { ::close(peer); }, true},
        {"reset",
         [](int peer) {
             // Linger on with a zero timeout makes close() send a reset instead of an orderly end.
             const linger abort_at_once{1, 0};
             ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort_at_once, sizeof abort_at_once);
             ::close(peer);
         },
         true},
        {"half closed, the server still listening", [](int peer) { ::shutdown(peer, SHUT_WR); },
         true},
        {"open and silent", [](int) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPort listener(true);
        GameState state;
        auto connection = connect_to(state, listener.port);
        const int peer = ::accept(listener.fd, nullptr, nullptr);
        c.end(peer);
        std::string read;
        // Reads for at most 1 s, stopping early once the loss is seen; the "open and silent" case
        // always runs the full second.
        for (auto end = std::chrono::steady_clock::now() + 1s;
             !connection->lost() && std::chrono::steady_clock::now() < end;) {
            read += connection->receive(ReceivePump::read_size);
            std::this_thread::sleep_for(5ms);
        }
        // None of the ends brings any bytes, only the loss or nothing.
        EXPECT_EQ(read, "");
        EXPECT_EQ(connection->lost(), c.lost);
        connection->close();
        EXPECT_EQ(connection->lost(), c.lost) << "a loss stays one after close()";
        // The silent case's peer is still open at this point and is closed here.
        if (!c.lost) ::close(peer);
    }
}

// While it lives, a write to a closed connection that raised SIGPIPE would end the process.
class SigpipeKills {
  public:
    // The default action for SIGPIPE ends the process, so a write that raised it would kill the
    // test run; SIGPIPE is ignored again once this object goes away.
    SigpipeKills() { std::signal(SIGPIPE, SIG_DFL); }
    ~SigpipeKills() { std::signal(SIGPIPE, SIG_IGN); }
};

// Writes after the server has closed, before any read: they fail without a signal, and the
// failure is a loss.
TEST(TcpConnectionEnds, WritesAfterTheServerClosedFailQuietly) {
    LoopbackPort listener(true);
    GameState state;
    auto connection = connect_to(state, listener.port);
    ::close(::accept(listener.fd, nullptr, nullptr));
    SigpipeKills sigpipe_kills;
    int writes = 0;
    while (connection->send_line("code\n") && ++writes < 100) std::this_thread::sleep_for(10ms);
    // Fewer than 100 writes means a write failed, and the process survived it.
    EXPECT_LT(writes, 100);
    EXPECT_TRUE(connection->lost());
}

TEST(TcpConnectionKeepalive, ProbesAServerThatFallsSilent) {
    LoopbackPort listener(true);
    GameState state;
    auto connection = connect_to(state, listener.port);
    // A test helper checks the client socket's keepalive probing against the settings in
    // TcpConnection::keepalive.
    EXPECT_TRUE(test::probes_as(socket_to(listener.port), TcpConnection::keepalive));
}

}  // namespace
}  // namespace vorlan
