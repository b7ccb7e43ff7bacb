// The computer's turn in an offline game: search, replay with sentences and sounds on the
// shared state, hand the turn back, and end the game when either side has no move.
#pragma once

#include <functional>
#include <stop_token>

#include "ai/ai.hpp"
#include "ai/turn_clock.hpp"
#include "rules/game_state.hpp"
#include "rules/voice.hpp"

namespace vorlan {

// What a turn works with. Everything referred to must outlive the turn. None of these may
// wait for the GUI thread: the turn may be asked to stop from it.
struct ComputerTurn {
    GameState& state;
    AI& ai;
    Voice& voice;
    // The two lines to the friend when the computer has no move.
    Relay& relay;
    // Queues onto the GUI thread: destroy the current screen, then show the main menu.
    std::function<void()> leave_board;
    TurnClock& clock;
    // The pause after a promotion, drawn from [2, 4] seconds.
    UniformSeconds uniform_seconds = random_seconds();
};

// Plays the computer's whole turn and returns at its end, at the end of the game, at a
// guard, or as soon as `stop` is requested. Once a stop request has returned, the turn
// writes nothing more to the shared state, says and plays nothing and changes no screen;
// its waits wake at once. A failing speak or play is passed over.
void aim(const ComputerTurn& turn, std::stop_token stop);

}  // namespace vorlan
