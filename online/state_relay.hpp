// The relay lines of the move entry and the computer's turn, sent over the shared state's
// server connection.
#pragma once

#include <string_view>

#include "rules/game_state.hpp"
#include "rules/voice.hpp"

namespace vorlan {

class StateRelay final : public Relay {
  public:
    explicit StateRelay(const GameState& state) : state_(state) {}

    bool speak(std::string_view text) override;
    bool play(std::string_view sound) override;

  private:
    bool send(std::string_view line);

    const GameState& state_;
};

}  // namespace vorlan
