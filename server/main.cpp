// vorlan-server: the game server of online play.
#include <sodium.h>
#include <sys/resource.h>

#include <asio.hpp>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "server/network.hpp"
#include "tools/standard_options.hpp"

namespace {

// Each connection takes a descriptor: the soft limit goes up to the hard one, and the
// connections in all stay below it, with room for the listening socket and the rest.
void fit_descriptors(vorlan::server::Limits& limits) {
    constexpr rlim_t reserve = 64;
    rlimit fds{};
    if (getrlimit(RLIMIT_NOFILE, &fds) != 0) return;
    if (fds.rlim_cur < fds.rlim_max) {
        fds.rlim_cur = fds.rlim_max;
        setrlimit(RLIMIT_NOFILE, &fds);
        getrlimit(RLIMIT_NOFILE, &fds);
    }
    if (fds.rlim_cur == RLIM_INFINITY || fds.rlim_cur <= reserve) return;
    if (limits.max_connections > fds.rlim_cur - reserve) {
        limits.max_connections = fds.rlim_cur - reserve;
        std::cerr << "at most " << limits.max_connections << " connections: " << fds.rlim_cur
                  << " descriptors\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (const auto status =
                vorlan::tools::answer_standard_option(arg, "vorlan-server", vorlan::server::usage))
            return *status;
    }
    vorlan::server::Options options;
    try {
        options = vorlan::server::parse_options(args);
    } catch (const vorlan::server::UsageError& e) {
        std::cerr << "vorlan-server: " << e.what() << "\n" << vorlan::server::usage;
        return 2;
    }
    if (sodium_init() < 0) {
        std::cerr << "vorlan-server: no secure random source\n";
        return 1;
    }
    fit_descriptors(options.limits);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        vorlan::server::Network network(
            options, [](std::uint32_t upper) { return randombytes_uniform(upper); });
        network.run();
    } catch (const std::exception& e) {
        std::cerr << "vorlan-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
