// The game server without its sockets: connections, games and the line protocol. It is
// told what happened on the network (a connection came or went, bytes arrived or were
// written, time passed) and answers through Effects (bytes to send, connections to close,
// events to log). Deterministic: the time and the codes' random source are given to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/effects.hpp"
#include "server/join_guard.hpp"
#include "server/limits.hpp"

namespace vorlan::server {

// A number drawn uniformly below `upper`, from a cryptographically secure source in the
// real server.
using CodeSource = std::function<std::uint32_t(std::uint32_t upper)>;

struct Peer {
    std::string address;  // what the per-address bounds count: an IPv4 address, an IPv6 /64
    std::string label;    // how the logs name the connection: address and port
};

class Lobby {
  public:
    Lobby(const Limits& limits, CodeSource codes, Effects& effects);

    void connected(ConnectionId id, Peer peer, Time now);
    void received(ConnectionId id, std::string_view bytes, Time now);
    void written(ConnectionId id, std::size_t bytes);
    void dropped(ConnectionId id);
    // Closes the connections whose time is up.
    void expire(Time now);
    // When expire() next has something to do.
    std::optional<Time> next_deadline() const;
    // Tells every player that the server is closing and closes every connection.
    void shut_down();

    std::size_t connections() const { return connections_.size(); }
    std::size_t games() const { return games_.size(); }
    // Bytes held: partial lines and output not yet written.
    std::size_t buffered() const { return buffered_; }
    std::optional<ConnectionId> partner_of(ConnectionId id) const;

  private:
    using Code = std::uint32_t;

    struct Connection {
        Peer peer;
        bool identified = false;
        bool awaiting_answer = false;
        bool joins_barred = false;
        int wrong_codes = 0;
        std::string name;
        std::optional<Code> game;
        std::string partial;  // a line whose LF has not come yet
        std::size_t unsent = 0;
        Time last_active{};
        Time check_at{};  // its entry in checks_
    };

    struct Game {
        std::uint64_t number;  // names the game in the logs, where the code would be a secret
        ConnectionId host;
        std::optional<ConnectionId> joiner;
    };

    Connection* find(ConnectionId id);
    void log(const Connection& c, std::string_view event);
    void take_line(ConnectionId id, std::string_view line, Time now);
    void command(ConnectionId id, Connection& c, std::string_view line);
    void new_game(ConnectionId id, Connection& c);
    void join(ConnectionId id, Connection& c, std::string_view code_text);
    void refuse_join(ConnectionId id, Connection& c, std::string_view text, std::string_view event);
    void tell_code(ConnectionId id, Connection& c);
    void quit(ConnectionId id, Connection& c);
    void take_name(ConnectionId id, Connection& c, std::string_view answer);
    void relay(ConnectionId id, std::string_view line, Time now);
    // Ends the connection's game; its partner, if any, hears "quit".
    void leave_game(ConnectionId id, Connection& c, std::string_view event);
    // Sends a server line and its CR LF; a connection that would then hold more than
    // max_output unsent is closed instead. False when the connection is not (or no
    // longer) there.
    bool send_line(ConnectionId to, std::string_view line);
    // Forgets the connection after `reason`: its game ends, and the network closes it
    // unless it went by itself.
    void end(ConnectionId id, std::string_view reason, std::optional<Closing> how);
    void schedule(ConnectionId id, Connection& c, Time at);
    void keep_within_budget();

    Limits limits_;
    CodeSource codes_;
    Effects& effects_;
    JoinGuard guard_;
    std::unordered_map<ConnectionId, Connection> connections_;
    std::unordered_map<Code, Game> games_;
    std::unordered_map<std::string, std::size_t> per_address_;
    std::set<std::pair<Time, ConnectionId>> checks_;
    std::size_t buffered_ = 0;
    std::uint64_t games_opened_ = 0;
    Time now_{};
};

}  // namespace vorlan::server
