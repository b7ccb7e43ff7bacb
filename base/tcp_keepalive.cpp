/*
 * Turns on TCP keepalive for a socket and sets its idle time, probe interval, probe count and user
 * timeout, stopping at the first setsockopt that fails and reporting that call's errno.
 */
#include "base/tcp_keepalive.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

namespace vorlan {

namespace {

bool set_int(int fd, int level, int option, long long value) {
    const int v = static_cast<int>(value);
    return ::setsockopt(fd, level, option, &v, sizeof v) == 0;
}

}  // namespace

std::error_code set_tcp_keepalive(int fd, const TcpKeepalive& keepalive) noexcept {
    if (set_int(fd, SOL_SOCKET, SO_KEEPALIVE, 1) &&
        set_int(fd, IPPROTO_TCP, TCP_KEEPIDLE, keepalive.idle.count()) &&
        set_int(fd, IPPROTO_TCP, TCP_KEEPINTVL, keepalive.interval.count()) &&
        set_int(fd, IPPROTO_TCP, TCP_KEEPCNT, keepalive.probes) &&
        set_int(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, keepalive.user_timeout.count()))
        return {};
    // errno still holds the failing call's error, since the && chain stops right after it.
    return {errno, std::generic_category()};
}

}  // namespace vorlan
