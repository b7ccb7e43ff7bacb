// The six rule variants and the board set-up that starts a game from a rules record.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "rules/game_state.hpp"
#include "rules/rules_record.hpp"

namespace vorlan {

inline constexpr std::size_t variant_count = 6;

// The names in table order: the variant dialog lists them so, and the chosen position
// selects the row.
inline constexpr std::array<std::string_view, variant_count> variant_names = {
    "english", "international", "spanish", "italian", "russian", "brazilian"};

// A fresh copy of row `index` of the variant table, keys in the order size,
// men_move_backward, men_capture_backward, flying_kings, max_capture, promotion_ends
// (size an integer, the rest booleans). Throws std::out_of_range past the last row.
RulesRecord variant_record(std::size_t index);

// A `size` that no board can have: above 26 (the column letters run out), so a record
// received from the other client cannot make the set-up build a huge board.
struct BadSize : std::runtime_error {
    BadSize() : std::runtime_error("the rules record's size is not a board size") {}
};

// Sets up a new game from `mode`: `board` gets the men of both sides (k = 4 rows a side
// when size is 10, else 3), `scores` become 0 and 0, `gamemode` becomes `mode` and
// `move_stack` an empty list. `turn`, `wantturn`, `mode`, `movement`, `lastmove` and the
// cursor are left alone. Destroying the current screen is the window's share.
//
// `size` is read first, without a fallback: a record without it throws MissingSize and a
// size above 26 throws BadSize, in both cases before any field has changed. A size below
// 1 gives an empty board.
void prepare_board(GameState& state, const RulesRecord& mode);

}  // namespace vorlan
