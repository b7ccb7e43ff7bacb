// The attack key: which pieces of the other colour could take the piece under the cursor
// with one short jump on the next move.
#pragma once

#include <string>

#include "rules/game_state.hpp"

namespace vorlan {

// The sentence to speak (with the text alone) for the piece at the cursor (x, y): "There
// is no piece here.", "No attackers." or one "PIECE at SQUARE will attack" part per
// attacker, joined by ", " and ended by ".". Attackers are tried in the order row+1
// col+1, row+1 col-1, row-1 col+1, row-1 col-1. Men count forward only and kings by a
// short jump only, whatever the variant; only `size` is taken from it. Changes nothing.
//
// Throws MissingSize when a piece is under the cursor and `gamemode` holds no `size`
// (or is no rules record); std::out_of_range for a cursor off the board; UnsetField
// before a board or cursor exists.
std::string attacked_by(const GameState& state);

}  // namespace vorlan
