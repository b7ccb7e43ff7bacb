// The saved-game record: the six fields of the shared state that make up a game.
#pragma once

#include <string>
#include <vector>

#include "rules/board.hpp"
#include "rules/game_state.hpp"
#include "rules/rules_record.hpp"
#include "savegame/value.hpp"

namespace vorlan::savegame {

struct SavedGame {
    RulesRecord gamemode;
    Board board;
    Scores scores{0, 0};
    bool wantturn = true;
    std::vector<std::string> move_stack;
    Turn turn = Turn::white;

    bool operator==(const SavedGame&) const = default;
};

// The list a saved-game file holds: the rules record as a dictionary in its own order,
// the board as rows of one-character texts, the scores, the player's colour, the move
// list, and the turn as a boolean or, when nobody may move, the integer -1.
Value to_value(const SavedGame& game);

// Checks that `value` is such a list (values after the sixth are ignored) and takes its
// values; a boolean never passes for an integer. Throws RecordError.
SavedGame saved_game_from(const Value& value);

}  // namespace vorlan::savegame
