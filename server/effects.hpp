// What the lobby asks of the network, and the time and ids it is given.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace vorlan::server {

using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;
using ConnectionId = std::uint64_t;

enum class Closing {
    now,           // drop what waits to be written
    after_output,  // write what waits, then close
};

struct Effects {
    // Queues bytes for the connection; the network reports them with Lobby::written.
    virtual void send(ConnectionId to, std::string_view bytes) = 0;
    // The lobby has forgotten the connection and reports nothing more of it.
    virtual void close(ConnectionId id, Closing how) = 0;
    // One event, as one line without its line end.
    virtual void log(std::string_view line) = 0;

  protected:
    ~Effects() = default;
};

}  // namespace vorlan::server
