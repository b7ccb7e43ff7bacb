/*
 * Converts a SavedGame to and from the Value tree that the stream holds. to_value builds a list of
 * six values. saved_game_from checks such a list field by field through the helpers, each of which
 * refuses with a RecordError whose text starts with "not a saved game: ". The rules record is read
 * first because its size fixes how many rows and cells the board must have.
 */
#include "savegame/saved_game.hpp"

#include <utility>
#include <variant>

#include "savegame/errors.hpp"

namespace vorlan::savegame {
namespace {

constexpr std::int64_t max_board_size = 26;  // columns are named A to Z

[[noreturn]] void refuse(const std::string& why) { throw RecordError("not a saved game: " + why); }

Value rules_value(const RuleValue& value) {
    // Each alternative of RuleValue becomes the Value of the same type, so a boolean rule stays a
    // boolean and an integer rule stays an integer.
    return std::visit([](auto v) { return Value(v); }, value);
}

RulesRecord rules_from(const Value& value) {
    const Dict* dict = value.get_if<Dict>();
    if (!dict) refuse("the rules record is not a dictionary");
    std::vector<RulesRecord::Entry> entries;
    for (const DictEntry& entry : *dict) {
        // Entries keep the dictionary's order; any other value, such as a text or a list, refuses
        // the whole record.
        if (const bool* flag = entry.value.get_if<bool>()) {
            entries.emplace_back(entry.key, *flag);
        } else if (const std::int64_t* number = entry.value.get_if<std::int64_t>()) {
            entries.emplace_back(entry.key, *number);
        } else {
            refuse("the rules value \"" + entry.key + "\" is neither an integer nor a boolean");
        }
    }
    RulesRecord rules(std::move(entries));
    // A size given as a boolean, or as 0 or 27, is refused; 1 to 26 passes.
    const RuleValue* size = rules.find("size");
    const std::int64_t* number = size ? std::get_if<std::int64_t>(size) : nullptr;
    if (!number || *number < 1 || *number > max_board_size) {
        refuse("the rules record holds no size from 1 to 26");
    }
    return rules;
}

const List& list_of(const Value& value, std::size_t length, const std::string& what) {
    const List* list = value.get_if<List>();
    // A value that is not a list and a list of the wrong length fail alike; for example, size 8
    // needs 8 rows of 8 cells each.
    if (!list || list->size() != length) {
        refuse(what + " is not a list of " + std::to_string(length));
    }
    return *list;
}

Board board_from(const Value& value, std::size_t size) {
    Board board;
    for (const Value& row : list_of(value, size, "the board")) {
        std::string cells;
        for (const Value& cell : list_of(row, size, "a board row")) {
            const std::string* text = cell.get_if<std::string>();
            // Each cell must be a one-byte text that piece_of does not map to off_board, so a
            // two-byte text fails even when it is valid UTF-8.
            if (!text || text->size() != 1 || piece_of(text->front()) == Piece::off_board) {
                refuse("a board cell is none of \".\", \"w\", \"b\", \"W\", \"B\"");
            }
            cells += text->front();
        }
        board.push_back(std::move(cells));
    }
    return board;
}

Scores scores_from(const Value& value) {
    const List& list = list_of(value, 2, "the scores");
    const std::int64_t* black = list[0].get_if<std::int64_t>();
    const std::int64_t* white = list[1].get_if<std::int64_t>();
    if (!black || !white) refuse("the scores are not two integers");
    return {*black, *white};
}

std::vector<std::string> moves_from(const Value& value) {
    const List* list = value.get_if<List>();
    if (!list) refuse("the move list is not a list");
    std::vector<std::string> moves;
    for (const Value& move : *list) {
        const std::string* text = move.get_if<std::string>();
        if (!text) refuse("the move list holds something other than texts");
        moves.push_back(*text);
    }
    return moves;
}

Turn turn_from(const Value& value) {
    if (const bool* white = value.get_if<bool>()) return turn_of(*white);
    const std::int64_t* number = value.get_if<std::int64_t>();
    // Only -1 means nobody may move; any other integer, such as 0 or 1, is refused rather than
    // read as a colour.
    if (!number || *number != -1) refuse("the turn is neither a boolean nor -1");
    return Turn::nobody;
}

}  // namespace

Value to_value(const SavedGame& game) {
    Dict rules;
    for (const auto& [key, value] : game.gamemode.entries()) {
        rules.push_back(DictEntry{key, rules_value(value)});
    }
    List board;
    for (const std::string& row : game.board) {
        List cells;
        for (char cell : row) cells.emplace_back(std::string(1, cell));
        board.emplace_back(std::move(cells));
    }
    List moves(game.move_stack.begin(), game.move_stack.end());
    // Nobody becomes the integer -1; otherwise true means white is to move, which is how turn_from
    // reads it back.
    Value turn = game.turn == Turn::nobody ? Value(-1) : Value(game.turn == Turn::white);
    return List{std::move(rules), std::move(board), List{game.scores[0], game.scores[1]},
                game.wantturn,    std::move(moves), std::move(turn)};
}

SavedGame saved_game_from(const Value& value) {
    const List* record = value.get_if<List>();
    // The fields are checked in record order, so the first bad one names the error.
    if (!record || record->size() < 6) refuse("it is not a list of at least six values");
    const List& r = *record;
    SavedGame game;
    game.gamemode = rules_from(r[0]);
    // rules_from has already refused any size outside 1 to 26 before the board is checked against
    // it.
    game.board = board_from(r[1], static_cast<std::size_t>(game.gamemode.required_size()));
    game.scores = scores_from(r[2]);
    const bool* wantturn = r[3].get_if<bool>();
    if (!wantturn) refuse("the player's colour is not a boolean");
    game.wantturn = *wantturn;
    game.move_stack = moves_from(r[4]);
    game.turn = turn_from(r[5]);
    return game;
}

}  // namespace vorlan::savegame
