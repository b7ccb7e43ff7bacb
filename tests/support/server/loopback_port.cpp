#include "tests/support/server/loopback_port.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace vorlan::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    return addr;
}

}  // namespace

LoopbackPort::LoopbackPort(bool listening) : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in addr = loopback(0);
    socklen_t len = sizeof addr;
    // On any failure the socket is closed before throwing, because the destructor does not run for
    // a constructor that throws.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        (listening && ::listen(fd, 1) != 0)) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("no loopback port");
    }
    port = ntohs(addr.sin_port);
}

LoopbackPort::~LoopbackPort() {
    for (int i = 0; i < filler_count_; ++i) ::close(fillers_[i]);
    ::close(fd);
}

void LoopbackPort::fill_queue() {
    const sockaddr_in addr = loopback(port);
    for (int& filler : fillers_) {
        filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // filler_count_ counts only the sockets created, so the destructor closes exactly those;
        // being non-blocking, each connect returns without waiting to be accepted.
        if (filler < 0) break;
        ++filler_count_;
        ::connect(filler, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    }
}

}  // namespace vorlan::test
