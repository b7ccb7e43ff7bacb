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
};

}  // namespace vorlan
