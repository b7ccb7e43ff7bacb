// The server's command line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "server/limits.hpp"

namespace vorlan::server {

// Threads that run the event loop: one a core, up to four, which carry the load of thousands
// of games; more add little but contention over the one lobby.
unsigned default_threads();

struct Options {
    int port = 8005;
    std::string bind;  // empty: every interface, IPv6 and IPv4
    unsigned threads = default_threads();
    Limits limits;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* usage =
    "Usage: vorlan-server [--port N] [--bind ADDRESS] [--threads N]\n"
    "                     [--max-connections N] [--max-per-address N]\n"
    "                     [--identify-seconds N] [--idle-seconds N]\n"
    "       vorlan-server --help | --version\n"
    "Pairs the players of online games and passes their lines.\n"
    "  --port N               TCP port (default 8005); 0 takes a free one, which the\n"
    "                         log's first line names\n"
    "  --bind ADDRESS         listen on this address only (default: every interface)\n"
    "  --threads N            threads that serve the connections (default: one a\n"
    "                         core, up to 4)\n"
    "  --max-connections N    connections in all (default 16000, and below the\n"
    "                         process's limit of open files)\n"
    "  --max-per-address N    connections from one IPv4 address or IPv6 /64 (default 32)\n"
    "  --identify-seconds N   time for a client's first line (default 5)\n"
    "  --idle-seconds N       a connection whose game has been silent this long is\n"
    "                         closed (default 7200)\n"
    "  --help                 print this help and exit\n"
    "  --version              print the version and exit\n"
    "Logs one line per event to standard error; SIGINT or SIGTERM tells every player\n"
    "that the server is closing, closes every connection and ends it.\n";

// Throws UsageError for an unknown option or a value out of its range.
Options parse_options(const std::vector<std::string>& args);

}  // namespace vorlan::server
