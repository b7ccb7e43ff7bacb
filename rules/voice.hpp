// What the game logic says and plays, what it relays to the friend, and the server
// connection.
// The window implements these for real; tests pass recorders.
#pragma once

#include <string_view>

namespace vorlan {

struct Voice {
    virtual ~Voice() = default;
    // Speaks `text`; `interrupt` cuts off speech in progress; `store` makes it the text
    // that the repeat key says again. May throw; the caller's step then ends there.
    virtual void speak(std::string_view text, bool interrupt = false, bool store = true) = 0;
    // Plays the pack's "sounds/" + `sound` once. May throw (asset missing, audio error).
    virtual void play(std::string_view sound) = 0;
};

// The relay lines with which the mover's client has the friend hear what it says and plays.
// Each goes over the shared state's server connection whenever it holds one, whatever the
// mode, and returns whether it went out: a missing connection or a failed write is no error,
// and nothing is thrown. The online client formats and sends them.
struct Relay {
    virtual ~Relay() = default;
    virtual bool speak(std::string_view text) = 0;
    virtual bool play(std::string_view sound) = 0;
};

// The connection to the game server, as the shared state holds it.
struct Connection {
    virtual ~Connection() = default;
    // Writes one whole line (the caller adds the LF). False when it could not be sent,
    // the connection being closed included.
    virtual bool send_line(std::string_view line) = 0;
};

}  // namespace vorlan
