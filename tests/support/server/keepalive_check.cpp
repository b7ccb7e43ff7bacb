/*
 * Reads a socket's keepalive settings back with getsockopt and checks them twice: against the
 * TcpKeepalive the program set, and against fixed bounds. The message always carries the values
 * read, and a failure names which check failed.
 */
#include "tests/support/server/keepalive_check.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <sstream>

namespace vorlan::test {

namespace {

int option(int fd, int level, int name) {
    int value = -1;
    socklen_t size = sizeof value;
    // -1 stands for an option that could not be read, which fails the bounds check.
    return ::getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
}

}  // namespace

::testing::AssertionResult probes_as(int fd, const TcpKeepalive& figures) {
    const int on = option(fd, SOL_SOCKET, SO_KEEPALIVE);
    const int idle = option(fd, IPPROTO_TCP, TCP_KEEPIDLE);
    const int interval = option(fd, IPPROTO_TCP, TCP_KEEPINTVL);
    const int probes = option(fd, IPPROTO_TCP, TCP_KEEPCNT);
    const int user_timeout_ms = option(fd, IPPROTO_TCP, TCP_USER_TIMEOUT);
    std::ostringstream read;
    read << "keepalive " << on << ", idle " << idle << " s, interval " << interval << " s, "
         << probes << " probes, user time-out " << user_timeout_ms << " ms";
    const bool as_set = on == 1 && idle == figures.idle.count() &&
                        interval == figures.interval.count() && probes == figures.probes &&
                        user_timeout_ms == figures.user_timeout.count();
    // With idle 30 s, interval 10 s and 5 probes, a silent peer is given up after 30 + 10 × 5 = 80
    // s, under the 120 s cap. The user time-out, in milliseconds, must lie between 30 and 90 s.
    const bool within_promise = idle > 0 && idle <= 30 && interval > 0 && interval <= 10 &&
                                probes > 0 && probes <= 5 && user_timeout_ms >= 30'000 &&
                                user_timeout_ms <= 90'000 && idle + interval * probes <= 120;
    if (as_set && within_promise) return ::testing::AssertionSuccess() << read.str();
    return ::testing::AssertionFailure()
           << read.str() << (as_set ? "" : "; not as set") << (within_promise ? "" : "; too slow");
}

}  // namespace vorlan::test
