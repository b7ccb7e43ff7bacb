#include "tests/support/redirect/server_redirect.hpp"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vorlan/settings.hpp"

namespace {

using ConnectFunction = int (*)(int, const sockaddr*, socklen_t);

// Atomic, since connect may run on any thread; 0 means no port is set.
std::atomic<int> set_port{0};

// The port to use instead of the server's, or 0 to leave the connect alone.
int redirect_port() {
    if (int port = set_port.load()) return port;
    const char* text = std::getenv(vorlan::test::redirect_port_variable);
    // atoi gives 0 for text that is not a number, which leaves connects alone; connect also passes
    // over values outside 1 to 65535.
    return text ? std::atoi(text) : 0;
}

bool to_game_server(const sockaddr* address, socklen_t length) {
    // Only the port is compared, not the host. Only IPv4 addresses at least as long as sockaddr_in
    // are considered.
    if (!address || address->sa_family != AF_INET || length < sizeof(sockaddr_in)) return false;
    sockaddr_in in;
    std::memcpy(&in, address, sizeof in);
    return ntohs(in.sin_port) == vorlan::settings::server_port;
}

}  // namespace

namespace vorlan::test {

void redirect_game_server(int port) { set_port.store(port); }

}  // namespace vorlan::test

// Takes the place of the C library's connect(), which it calls in the end.
extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
    // Looked up once, on the first call; the initialisation of a static local is thread-safe.
    static const auto real = reinterpret_cast<ConnectFunction>(dlsym(RTLD_NEXT, "connect"));
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    const int port = redirect_port();
    if (port <= 0 || port > 65535 || !to_game_server(address, length))
        return real(fd, address, length);
    sockaddr_in test_server{};
    test_server.sin_family = AF_INET;
    test_server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    test_server.sin_port = htons(static_cast<std::uint16_t>(port));
    return real(fd, reinterpret_cast<const sockaddr*>(&test_server), sizeof test_server);
}
