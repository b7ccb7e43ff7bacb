/*
 * Turns the shared game state into the six-value game-state record and back. snapshot() and
 * apply() move the fields between GameState and GameStateRecord. game_state_json() writes the
 * record as JSON, and read_game_state_record() checks a received text value by value, throwing
 * BadRecord at the first value that does not fit.
 */
#include "online/game_state_record.hpp"

#include <algorithm>
#include <cstdint>

namespace vorlan {

namespace {

constexpr std::size_t record_length = 6;

Json turn_json(Turn turn) {
    // Nobody's turn is -1, and any other turn becomes the boolean true for white or false for
    // black.
    if (turn == Turn::nobody) return -1;
    return turn == Turn::white;
}

Json board_json(const Board& board) {
    Json rows = Json::array();
    for (const std::string& row : board) {
        Json cells = Json::array();
        // Each cell becomes a text of one character, so a row "w.b" is ["w", ".", "b"].
        for (char cell : row) cells.push_back(std::string(1, cell));
        rows.push_back(std::move(cells));
    }
    return rows;
}

Json lastmove_json(const LastMove& lastmove) {
    // No last move is written as the marker [0, 0].
    if (!lastmove) return Json::array({0, 0});
    return *lastmove;
}

BadRecord bad(const char* what) { return BadRecord(std::string("game-state record: ") + what); }

Turn read_turn(const Json& value) {
    if (value.is_boolean()) return turn_of(value.get<bool>());
    // A -1 that is not a boolean means nobody, while other numbers and other types are rejected.
    if (json_int64(value) == -1) return Turn::nobody;
    throw bad("turn is neither a boolean nor -1");
}

bool is_cell(const Json& value) {
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    // A cell is valid when piece_of() maps its character to a piece on the board.
    return text.size() == 1 && piece_of(text[0]) != Piece::off_board;
}

Board read_board(const Json& value, std::int64_t size) {
    const auto n = static_cast<std::size_t>(size);
    // Both the row count and each row's length must equal the size the rules require.
    if (!value.is_array() || value.size() != n) throw bad("the board has not size rows");
    Board board;
    for (const Json& row : value) {
        if (!row.is_array() || row.size() != n) throw bad("a board row has not size cells");
        if (!std::all_of(row.begin(), row.end(), is_cell)) throw bad("a board cell is no piece");
        std::string cells;
        for (const Json& cell : row) cells += cell.get_ref<const std::string&>();
        board.push_back(std::move(cells));
    }
    return board;
}

std::vector<std::string> read_texts(const Json& value, const char* what) {
    if (!value.is_array() ||
        !std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); }))
        throw bad(what);
    return value.get<std::vector<std::string>>();
}

Scores read_scores(const Json& value) {
    if (!value.is_array() || value.size() != 2) throw bad("scores are not two integers");
    auto black = json_int64(value[0]);
    auto white = json_int64(value[1]);
    if (!black || !white) throw bad("scores are not two integers");
    return {*black, *white};
}

LastMove read_lastmove(const Json& value) {
    // The [0, 0] marker is tested first, because [0, 0] would otherwise fail as an array that
    // holds no texts.
    if (value.is_array() && value.size() == 2 && json_int64(value[0]) == 0 &&
        json_int64(value[1]) == 0)
        return std::nullopt;
    return read_texts(value, "lastmove is neither [0, 0] nor a list of texts");
}

}  // namespace

GameStateRecord snapshot(const GameState& state) {
    GameStateRecord record;
    auto turn = state.turn();
    // Turn and gamemode are optional in the state, and the other four fields are copied as they
    // stand.
    if (!turn) throw UnsetField("turn");
    record.turn = *turn;
    record.board = state.board();
    record.move_stack = state.move_stack();
    auto gamemode = state.gamemode();
    if (!gamemode) throw UnsetField("gamemode");
    record.gamemode = std::move(*gamemode);
    record.scores = state.scores();
    record.lastmove = state.lastmove();
    return record;
}

void apply(GameState& state, const GameStateRecord& record) {
    state.set_turn(record.turn);
    state.set_board(record.board);
    state.set_move_stack(record.move_stack);
    state.set_gamemode(record.gamemode);
    state.set_scores(record.scores);
    state.set_lastmove(record.lastmove);
}

Json game_state_json(const GameStateRecord& record) {
    return Json::array({turn_json(record.turn), board_json(record.board), record.move_stack,
                        rules_json(record.gamemode), record.scores,
                        lastmove_json(record.lastmove)});
}

GameStateRecord read_game_state_record(std::string_view text) {
    Json value = parse_record_text(text);
    // An array of any length other than six is rejected before any field is read.
    if (!value.is_array() || value.size() != record_length) throw bad("not six values");
    GameStateRecord record;
    // The rules are read first because the board check needs the board size they require.
    record.gamemode = rules_from_json(value[3]);
    record.turn = read_turn(value[0]);
    record.board = read_board(value[1], record.gamemode.required_size());
    record.move_stack = read_texts(value[2], "the move list is not a list of texts");
    record.scores = read_scores(value[4]);
    record.lastmove = read_lastmove(value[5]);
    return record;
}

}  // namespace vorlan
