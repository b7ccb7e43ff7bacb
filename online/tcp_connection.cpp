/*
 * Implements an IPv4 TCP client that connects blocking and then reads without waiting. The
 * constructor opens the socket with keepalive. connect resolves the host, connects, sends the
 * identifier line and only then makes the socket non-blocking. Writes are serialised by
 * send_mutex_ and retried until send_wait runs out, while receive does one non-waiting recv.
 * closed_ and lost_ are atomics shared between threads: close() shuts the socket down once, and
 * lose() sets lost_ only if the connection was still open.
 */
#include "online/tcp_connection.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "online/client_lines.hpp"

namespace vorlan {

namespace {

[[noreturn]] void throw_errno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

UniqueFd open_socket() {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) throw_errno("socket");
    if (std::error_code ec = set_tcp_keepalive(fd.get(), TcpConnection::keepalive))
        throw std::system_error(ec, "keepalive");
    return fd;
}

using AddrList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

AddrList look_up(std::string_view host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(std::string(host).c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) throw std::runtime_error(std::string("host lookup: ") + ::gai_strerror(rc));
    return AddrList(found, &::freeaddrinfo);
}

// A connect interrupted by a signal goes on in the background; wait for its outcome.
void finish_interrupted_connect(int fd) {
    pollfd p{fd, POLLOUT, 0};
    // A timeout of -1 waits without limit until the connect completes; EINTR restarts the wait.
    while (::poll(&p, 1, -1) < 0)
        if (errno != EINTR) throw_errno("connect");
    int err = 0;
    socklen_t len = sizeof err;
    // POLLOUT only says the connect has finished; SO_ERROR tells whether it succeeded.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) throw_errno("connect");
    if (err != 0) throw std::system_error(err, std::generic_category(), "connect");
}

bool wait_writable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is rounded down to milliseconds, so less than 1 ms counts as expired and
        // the deadline is never stretched.
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        int rc = ::poll(&p, 1, static_cast<int>(left.count()));
        if (rc > 0) return true;
        // errno is looked at only when poll failed; a return of 0 is the timeout.
        if (rc == 0 || errno != EINTR) return false;
    }
}

}  // namespace

TcpConnection::TcpConnection() : fd_(open_socket()) {}

TcpConnection::~TcpConnection() = default;

void TcpConnection::connect(std::string_view host, int port) {
    AddrList addr = look_up(host, port);
    // closed_ is checked before and after the connect, because close() may run on another thread
    // during the lookup or the connect.
    if (closed_) throw std::runtime_error("connection closed");
    // Only the first address of the lookup's list is tried.
    if (::connect(fd_.get(), addr->ai_addr, addr->ai_addrlen) < 0) {
        if (errno != EINTR) throw_errno("connect");
        finish_interrupted_connect(fd_.get());
    }
    if (closed_) throw std::runtime_error("connection closed");
    // The identifier goes out while the socket still blocks, through the same locked path as every
    // later line.
    if (!send_line(std::string(identifier_line) + "\n"))
        throw std::runtime_error("the identifier line could not be written");
    int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd_.get(), F_SETFL, flags | O_NONBLOCK) < 0) throw_errno("fcntl");
}

bool TcpConnection::send_line(std::string_view line) {
    std::lock_guard lock(send_mutex_);
    if (closed_) return false;
    return write_whole(line);
}

bool TcpConnection::write_whole(std::string_view bytes) {
    const auto deadline = std::chrono::steady_clock::now() + send_wait;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
        ssize_t n = ::send(fd_.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket buffer waits for room, up to one deadline shared by every retry of this
        // line. Any other failure, or a zero-byte send, loses the connection.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            wait_writable(fd_.get(), deadline))
            continue;
        lose();
        return false;
    }
    return true;
}

std::string TcpConnection::receive(std::size_t max) {
    // After close() the socket is not touched at all.
    if (closed_ || max == 0) return {};
    std::string buf(max, '\0');
    ssize_t n;
    do {
        n = ::recv(fd_.get(), buf.data(), max, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    // Zero bytes: the server closed the connection. An error other than nothing waiting: it
    // was reset, or the system gave up on a server that no longer answers.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) lose();
    // On end of stream or an error n is not positive, so the result is empty.
    buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return buf;
}

void TcpConnection::close() {
    // exchange lets only the first caller shut the socket down; the descriptor itself stays open
    // until the destructor.
    if (!closed_.exchange(true)) ::shutdown(fd_.get(), SHUT_RDWR);
}

// Only a connection still open is lost: after close() a read or a write is ours to fail.
void TcpConnection::lose() {
    if (!closed_) lost_ = true;
    close();
}

}  // namespace vorlan
