// Saved games that exercise every part of the format.
#pragma once

#include <vector>

#include "savegame/saved_game.hpp"

namespace vorlan::savegame::test {

// A 10 by 10 game with kings, points, unicode and repeated moves, and nobody to move.
SavedGame game_in_play();
// Several frames, a move as long as a frame, memo indexes above 255, a rules record of
// exactly 1,000 entries and a move list ending in a batch of one.
SavedGame huge_game();
// new_english_game(), game_in_play(), huge_game() and smaller edge cases.
std::vector<SavedGame> sample_games();

}  // namespace vorlan::savegame::test
