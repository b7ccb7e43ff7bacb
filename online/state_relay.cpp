#include "online/state_relay.hpp"

#include "online/client_lines.hpp"

namespace vorlan {

bool StateRelay::speak(std::string_view text) { return send(speak_relay(text)); }

bool StateRelay::play(std::string_view sound) { return send(play_relay(sound)); }

// Fire and forget: no connection, a failed write and anything the connection throws all
// come to the same.
bool StateRelay::send(std::string_view line) {
    try {
        send_client_line(state_, line);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace vorlan
