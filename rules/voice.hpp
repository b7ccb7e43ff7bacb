// What the game logic says and plays, and the server connection it relays to.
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

// The connection to the game server, as the shared state holds it.
struct Connection {
    virtual ~Connection() = default;
    // Writes one whole line (the caller adds the LF). False when it could not be sent,
    // the connection being closed included.
    virtual bool send_line(std::string_view line) = 0;
};

}  // namespace vorlan
