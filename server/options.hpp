// The server's command line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "server/limits.hpp"

namespace vorlan::server {

struct Options {
    int port = 8005;
    std::string bind;  // empty: every interface, IPv6 and IPv4
    Limits limits;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* usage =
    "Usage: vorlan-server [--port N] [--bind ADDRESS] [--max-connections N]\n"
    "                     [--max-per-address N] [--identify-seconds N] [--idle-seconds N]\n"
    "Pairs the players of online games and passes their lines. Port 0 takes a free port;\n"
    "the log's first line names the address and port listened on.\n";

// Throws UsageError for an unknown option or a value out of its range.
Options parse_options(const std::vector<std::string>& args);

}  // namespace vorlan::server
