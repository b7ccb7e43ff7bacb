// Every bound the server keeps on what its clients can make it hold or do.
#pragma once

#include <chrono>
#include <cstddef>

#include "base/tcp_keepalive.hpp"

namespace vorlan::server {

struct Limits {
    // The longest line a client may send, without its LF (and a CR before it): the
    // client's own bound on a server line, so that every relayed line can be read.
    std::size_t max_line = std::size_t{1} << 20;
    // Bytes waiting for one client that does not read; past it that client is closed.
    std::size_t max_output = std::size_t{4} << 20;
    // Bytes held for all clients together, partial lines and output; past it the client
    // that holds the most is closed.
    std::size_t max_buffered = std::size_t{512} << 20;
    std::size_t max_connections = 16000;
    std::size_t max_per_address = 32;
    // The identifier line must come within this time of connecting.
    std::chrono::seconds identify_time{5};
    // A connection is closed when neither it nor its partner has sent a line for this
    // long: long enough for a player to think over a move.
    std::chrono::seconds idle_time{2 * 60 * 60};
    // TCP keepalive on every connection, which the system of a player who is there but
    // thinking answers by itself: a client that vanished without closing (its network gone,
    // a laptop closed) is dropped, and its partner hears "quit", within about a minute.
    TcpKeepalive keepalive{.idle = std::chrono::seconds{30},
                           .interval = std::chrono::seconds{10},
                           .probes = 5,
                           .user_timeout = std::chrono::seconds{60}};
    // After this many wrong codes a connection may join no more, and its address none
    // for bar_time; the address's count starts again after bar_time without a wrong code.
    int max_wrong_codes = 5;
    std::chrono::seconds bar_time{10 * 60};
    // The addresses whose wrong codes are remembered; the least recently seen goes first.
    std::size_t guarded_addresses = 16384;
    // Characters of a player's name.
    std::size_t max_name = 32;
};

}  // namespace vorlan::server
