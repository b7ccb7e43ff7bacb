// The connection to the game server as the online client uses it: besides writing lines
// it is read by the receive pump and closed when online play ends.
#pragma once

#include <cstddef>
#include <string>

#include "rules/voice.hpp"

namespace vorlan {

struct ServerLink : Connection {
    // One read that never waits: the bytes that arrived, at most `max`; empty when nothing
    // is waiting, on any error, and once the server or close() has ended the connection.
    virtual std::string receive(std::size_t max) = 0;
    // Ends the connection; later writes fail and reads give nothing. Safe from any thread.
    virtual void close() = 0;
    // Whether the connection has ended by itself, before any close(): the server closed it,
    // a read or a write failed, or the system gave up on a server that no longer answers.
    virtual bool lost() const = 0;
};

}  // namespace vorlan
