/*
 * Copies the six saved fields between GameState and SavedGame. Reading turns an absent optional
 * field, or a thrown UnsetField, into a RecordError. Writing calls the setters in a fixed order
 * and then resets the cursor.
 */
#include "savegame/state_transfer.hpp"

#include <optional>
#include <string>
#include <utility>

#include "savegame/errors.hpp"

namespace vorlan::savegame {
namespace {

template <class T>
T required(std::optional<T> value, const char* field) {
    // An empty optional names its field, as in "no game to save: the state holds no turn".
    if (!value) throw RecordError(std::string("no game to save: the state holds no ") + field);
    return std::move(*value);
}

}  // namespace

SavedGame take_saved_game(const GameState& state) {
    try {
        SavedGame game;
        game.gamemode = required(state.gamemode(), "rules record");
        game.board = state.board();
        game.scores = state.scores();
        game.wantturn = required(state.wantturn(), "player's colour");
        game.move_stack = state.move_stack();
        game.turn = required(state.turn(), "turn");
        return game;
    } catch (const UnsetField& unset) {
        throw RecordError(std::string("no game to save: ") + unset.what());
    }
}

void store_saved_game(GameState& state, const SavedGame& game) {
    state.set_gamemode(game.gamemode);
    state.set_board(game.board);
    state.set_scores(game.scores);
    state.set_wantturn(game.wantturn);
    state.set_move_stack(game.move_stack);
    state.set_turn(game.turn);
    state.set_cursor(0, 0);
}

}  // namespace vorlan::savegame
