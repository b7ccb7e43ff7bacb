// The game-state record that carries the position to the friend at the end of a turn:
// [turn, board, move_stack, gamemode, scores, lastmove].
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "online/rules_record_json.hpp"
#include "rules/game_state.hpp"

namespace vorlan {

struct GameStateRecord {
    Turn turn = Turn::white;
    Board board;
    std::vector<std::string> move_stack;
    RulesRecord gamemode;
    Scores scores{0, 0};
    LastMove lastmove;

    bool operator==(const GameStateRecord&) const = default;
};

// The six fields as the shared state holds them now. Throws UnsetField for a field that
// has no value yet, the placeholder `gamemode` included.
GameStateRecord snapshot(const GameState& state);

// Replaces the six fields of `state`.
void apply(GameState& state, const GameStateRecord& record);

// `turn` is true for white, false for black and -1 for nobody; `lastmove`'s marker is
// [0, 0].
Json game_state_json(const GameStateRecord& record);

// Parses and checks a received record; throws BadRecord unless it is an array of six
// values: `turn` a boolean or -1; `board` `size` rows of `size` cells, each ".", "w", "b",
// "W" or "B"; `move_stack` an array of texts; `gamemode` a rules record as
// rules_from_json() accepts it; `scores` two integers; `lastmove` [0, 0] or an array of
// texts.
GameStateRecord read_game_state_record(std::string_view text);

}  // namespace vorlan
