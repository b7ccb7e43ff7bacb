// The voice of the window: speech and sound, plus the last text said with remembering
// on, which the repeat key speaks again.
#pragma once

#include <optional>
#include <string>

#include "rules/voice.hpp"

namespace vorlan {

struct PlayerVoice : Voice {
    // std::nullopt until a text has been remembered.
    virtual std::optional<std::string> lastsaid() const = 0;
    // Cuts off what the game is saying and drops what it has yet to say, as the player's
    // screen reader does at a key press; later texts are spoken. Never waits. A voice with
    // nothing to cut off does nothing.
    virtual void cut_off() {}
};

}  // namespace vorlan
