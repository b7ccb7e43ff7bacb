// Moving a saved game out of and into the shared game state.
#pragma once

#include "rules/game_state.hpp"
#include "savegame/saved_game.hpp"

namespace vorlan::savegame {

// Reads `gamemode`, `board`, `scores`, `wantturn`, `move_stack` and `turn`, each as one
// access; during the computer's turn the six need not be one moment of the game.
// Throws RecordError when a field has no value yet or `gamemode` is the placeholder.
SavedGame take_saved_game(const GameState& state);

// Stores the record's values in the order `gamemode`, `board`, `scores`, `wantturn`,
// `move_stack`, `turn`, then puts the cursor on row 0, column 0. No other field changes.
void store_saved_game(GameState& state, const SavedGame& game);

}  // namespace vorlan::savegame
