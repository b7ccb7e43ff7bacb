// The move key: turns the player's presses on the cursor square into a move, one square
// per press, with every refusal, sentence, sound, relay line, score, crowning and
// `movement` change of the rules.
#pragma once

#include "rules/game_state.hpp"
#include "rules/voice.hpp"

namespace vorlan {

// How the end of the player's turn is passed on. The window implements it.
struct TurnHandoff {
    virtual ~TurnHandoff() = default;
    // Offline: start the computer's turn on its worker thread and return at once.
    virtual void start_computer_turn() = 0;
    // Online: send the game-state record to the friend. May throw; the press ends there.
    virtual void update_state() = 0;
};

// Handles one press of the move key on the cursor square (x, y).
//
// Speaks through `voice` with the text alone. Relay lines go through `relay`, their
// failures ignored (a failed relay only skips its `lastmove` change). The turn ends offline (mode
// "offline") with handoff.start_computer_turn(), otherwise with handoff.update_state(); `turn` has
// already passed to the other side by then.
//
// A sound that cannot be played is passed over. Throws what its other callees throw, which
// ends the press there: speech and TurnHandoff failures, std::out_of_range for a cursor off
// the board or a board smaller than the rules' size, UnsetField for a board, move list or
// cursor never given a value. A missing `turn` or `wantturn` counts as "It is not your
// turn."; a `gamemode` that is no rules record counts as an empty record (every key at its
// fallback).
void move(GameState& state, Voice& voice, Relay& relay, TurnHandoff& handoff);

}  // namespace vorlan
