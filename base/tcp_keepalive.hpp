// TCP keepalive on a connected socket: a peer that vanishes without closing (its network
// gone, a laptop lid closed) ends the connection with an error instead of leaving it open
// for ever. Both the game and the game server set it on their connections.
#pragma once

#include <chrono>
#include <system_error>

namespace vorlan {

struct TcpKeepalive {
    std::chrono::seconds idle;      // silence before the first probe
    std::chrono::seconds interval;  // between unanswered probes
    int probes;                     // unanswered probes that end the connection
    // How long sent data, probes included, may go unacknowledged before the connection
    // fails (TCP_USER_TIMEOUT); where it is shorter than the probes take, it ends them.
    std::chrono::milliseconds user_timeout;
};

// Turns keepalive on for the TCP socket `fd` with these figures. The error of the first
// option that the system refuses, or none.
std::error_code set_tcp_keepalive(int fd, const TcpKeepalive& keepalive) noexcept;

}  // namespace vorlan
