// The lobby on real sockets: one Asio event loop with an acceptor, one session per
// connection (its output queued, one write in flight), one timer for the lobby's time-outs,
// and SIGINT and SIGTERM, which close every connection and end the loop.
#pragma once

#include <array>
#include <asio.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/lobby.hpp"
#include "server/options.hpp"

namespace vorlan::server {

class Network final : private Effects {
  public:
    // Listens at once. Throws std::system_error when it cannot.
    Network(asio::io_context& io, const Options& options, CodeSource codes);

  private:
    struct Session;
    using SessionPtr = std::shared_ptr<Session>;

    void send(ConnectionId to, std::string_view bytes) override;
    void close(ConnectionId id, Closing how) override;
    void log(std::string_view line) override;

    void listen(const Options& options);
    void accept();
    void start(asio::ip::tcp::socket socket);
    void wait_to_read(const SessionPtr& s);
    void read(const SessionPtr& s);
    void write(const SessionPtr& s);
    // Ends the output of a session the lobby has closed, then waits for the client to close.
    void finish(const SessionPtr& s);
    void lost(const SessionPtr& s);
    // After each event given to the lobby: one write for all it queued for a session, and
    // the timer set to its next deadline.
    void settle();
    void rearm();
    void stop();

    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer deadline_;
    asio::steady_timer accept_pause_;
    asio::signal_set signals_;
    Lobby lobby_;
    std::unordered_map<ConnectionId, SessionPtr> sessions_;
    std::vector<SessionPtr> unwritten_;  // given output during the event
    std::optional<Time> armed_;
    ConnectionId next_id_ = 0;
    bool stopping_ = false;
    // One loop reads one socket at a time, so all of them share one buffer and a
    // connection that waits holds none.
    std::array<char, 65536> read_buffer_;
};

}  // namespace vorlan::server
