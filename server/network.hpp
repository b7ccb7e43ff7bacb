// The lobby on real sockets: a few event loops, one thread each, with one session per
// connection, one timer for the lobby's time-outs, and SIGINT and SIGTERM, which close every
// connection and end the loops.
//
// Each connection is read on the loop it was given when it came, so the connections' reads
// spread over the loops. The lobby and every session's output are guarded by one mutex, held
// only while the lobby takes an event, never across a system call. The output that an event
// gives a connection is written at once by the thread that handled the event: a relayed line
// goes out from the thread that read it, with no hand-over between threads. One thread at a
// time holds a connection's turn to write; what the socket cannot take yet is written later
// by the connection's own loop, which then holds the turn. A socket is closed on its own loop,
// and only while no thread holds its turn, so no write can reach a descriptor that has been
// closed, nor one that a new connection has been given since.
#pragma once

#include <asio.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/tcp_keepalive.hpp"
#include "server/lobby.hpp"
#include "server/options.hpp"

namespace vorlan::server {

class Network final : private Effects {
  public:
    // Listens at once. Throws std::system_error when it cannot.
    Network(const Options& options, CodeSource codes);
    ~Network();
    // Serves until SIGINT or SIGTERM, and until every connection has then closed.
    void run();

  private:
    struct Loop;
    struct Session;
    using SessionPtr = std::shared_ptr<Session>;

    // What the lobby asks for; called with mutex_ held.
    void send(ConnectionId to, std::string_view bytes) override;
    void close(ConnectionId id, Closing how) override;
    void log(std::string_view line) override;

    // Gives the lobby one event under the lock, then writes what it gave the connections and
    // sets the timer to the lobby's next deadline.
    template <class Event>
    void with_lobby(Event&& event);

    void listen(const Options& options);
    void accept();
    // On the session's loop.
    void start(const SessionPtr& s, const asio::ip::tcp::endpoint& remote);
    void read(const SessionPtr& s);
    void lost(const SessionPtr& s);
    void wait_to_write(const SessionPtr& s);
    void close_when_free(const SessionPtr& s);
    // By the thread that holds the session's turn to write.
    void write(const SessionPtr& s);
    // With mutex_ held.
    void give_back_turn(const SessionPtr& s);
    void end_session(const SessionPtr& s);
    void rearm();
    // On the first loop.
    void set_deadline();
    void stop();

    std::vector<std::unique_ptr<Loop>> loops_;  // the first also accepts, times and stops
    std::size_t next_loop_ = 0;                 // on the first loop
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer accept_pause_;
    asio::steady_timer deadline_;
    asio::signal_set signals_;
    const TcpKeepalive keepalive_;
    ConnectionId next_id_ = 0;  // on the first loop

    std::mutex mutex_;  // guards what follows and each session's output
    Lobby lobby_;
    std::unordered_map<ConnectionId, SessionPtr> sessions_;
    std::vector<SessionPtr> unwritten_;  // given output during the event
    std::optional<Time> armed_;
    bool stopping_ = false;
};

}  // namespace vorlan::server
