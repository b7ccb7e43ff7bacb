/*
 * Checks the mapping between SavedGame and its generic record, which is a List of six values built
 * by to_value and read back by saved_game_from. saved_game_from throws RecordError on any record
 * it refuses. Round trips pass through write_stream and read_stream, so the record mapping and the
 * byte stream are tested together. The refusal table starts every case from a fresh new English
 * game and changes one thing, so each case isolates one rule. The helpers reach into the record by
 * position: the rules dictionary is at index 0 and the board, a list of row lists, is at index 1.
 */
#include "savegame/saved_game.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "savegame/errors.hpp"
#include "savegame/stream_reader.hpp"
#include "savegame/stream_writer.hpp"
#include "tests/savegame/games.hpp"
#include "tests/savegame/support.hpp"

namespace vorlan::savegame {
namespace {

using test::from_hex;
using test::game_in_play;
using test::new_english_game;
using test::to_hex;

TEST(SavedGameRecord, RoundTripsThroughTheStream) {
    // Black to move with one move on the stack adds a case to those from test::sample_games.
    SavedGame black_to_move = new_english_game();
    black_to_move.turn = Turn::black;
    black_to_move.move_stack = {"One move."};
    // This is the full chain: record, then bytes, then record again, then SavedGame. Equality
    // needs every field to survive both steps.
    EXPECT_EQ(saved_game_from(read_stream(write_stream(to_value(black_to_move)))), black_to_move);
    for (const SavedGame& game : test::sample_games()) {
        EXPECT_EQ(saved_game_from(read_stream(write_stream(to_value(game)))), game);
    }
}

TEST(SavedGameRecord, KeepsIntegersAndBooleansApart) {
    const Value value = to_value(game_in_play());
    const List& record = *value.get_if<List>();
    EXPECT_EQ(record[5], Value(-1));  // nobody may move: the integer, not a boolean
    // In game_in_play's rules, entry 1 is a boolean and entry 6 an integer, and each must come
    // back as the same kind of Value.
    EXPECT_EQ(record[0].get_if<Dict>()->at(1).value, Value(false));
    EXPECT_EQ(record[0].get_if<Dict>()->at(6).value, Value(-7));
    // Alone, -1 is a six-byte body, so framed adds a frame. Its bytes are the writer's four-byte
    // signed form, not a boolean opcode.
    EXPECT_EQ(to_hex(write_stream(record[5])),
              to_hex(from_hex("80 04 95 06 00 00 00 00 00 00 00 4A FF FF FF FF 2E")));
}

TEST(SavedGameRecord, OneMoveIsWrittenWithAppend) {
    SavedGame game = new_english_game();
    game.move_stack = {"Hi."};
    const std::string bytes = write_stream(to_value(game));
    // A move list of one entry is written as the list, its text and a single APPEND rather than a
    // MARK batch. The search finds it between the two booleans around it.
    EXPECT_NE(bytes.find(from_hex("88 5D 94 8C 03 \"Hi.\" 94 61 88 65 2E")), std::string::npos);
}

// saved_game_from reads only the first six values, so the text and list appended here change
// nothing.
TEST(SavedGameRecord, IgnoresValuesAfterTheSixth) {
    Value value = to_value(new_english_game());
    value.get_if<List>()->push_back("extra");
    value.get_if<List>()->push_back(List{1, 2});
    EXPECT_EQ(saved_game_from(value), new_english_game());
}

// The what field labels a failing case, and change damages one part of a valid record in place.
struct Refusal {
    const char* what;
    std::function<void(List&)> change;
};

// Both helpers dereference get_if, so the record must still have to_value's shape at the index
// they reach.
Dict& rules_of(List& record) { return *record[0].get_if<Dict>(); }
List& row_of(List& record, int row) { return *record[1].get_if<List>()->at(row).get_if<List>(); }

TEST(SavedGameRecord, RefusesRecordsOfTheWrongShape) {
    // Size must lie from 1 to 26 and match both the row count and the row length. Cells are single
    // allowed letters, there are exactly two integer scores, moves are only texts, and the turn
    // refuses 0, 1, -2 and a text.
    const Refusal refusals[] = {
        {"five values", [](List& r) { r.pop_back(); }},
        {"rules not a dictionary", [](List& r) { r[0] = List{}; }},
        {"rules value a text", [](List& r) { rules_of(r)[1].value = "no"; }},
        {"rules value a list", [](List& r) { rules_of(r)[1].value = List{}; }},
        {"no size", [](List& r) { rules_of(r).erase(rules_of(r).begin()); }},
        {"size a boolean", [](List& r) { rules_of(r)[0].value = true; }},
        {"size a text", [](List& r) { rules_of(r)[0].value = "8"; }},
        {"size 0", [](List& r) { rules_of(r)[0].value = 0; }},
        {"size 27", [](List& r) { rules_of(r)[0].value = 27; }},
        {"8 rows under size 10", [](List& r) { rules_of(r)[0].value = 10; }},
        {"7 rows", [](List& r) { r[1].get_if<List>()->pop_back(); }},
        {"board not a list", [](List& r) { r[1] = "board"; }},
        {"row not a list", [](List& r) { r[1].get_if<List>()->at(3) = "........"; }},
        {"row of 9 cells", [](List& r) { row_of(r, 2).emplace_back("."); }},
        {"cell x", [](List& r) { row_of(r, 0)[0] = "x"; }},
        {"cell empty", [](List& r) { row_of(r, 0)[0] = ""; }},
        {"cell of two letters", [](List& r) { row_of(r, 0)[0] = "ww"; }},
        {"cell an integer", [](List& r) { row_of(r, 0)[0] = 0; }},
        {"three scores", [](List& r) { r[2].get_if<List>()->emplace_back(0); }},
        {"one score", [](List& r) { r[2] = List{0}; }},
        {"score a boolean",
         [](List& r) {
             r[2] = List{0, false};
         }},
        {"scores a dictionary", [](List& r) { r[2] = Dict{}; }},
        {"colour an integer", [](List& r) { r[3] = 1; }},
        {"moves not a list", [](List& r) { r[4] = "moves"; }},
        {"a move an integer",
         [](List& r) {
             r[4] = List{"Fine.", 3};
         }},
        {"turn 0", [](List& r) { r[5] = 0; }},
        {"turn 1", [](List& r) { r[5] = 1; }},
        {"turn -2", [](List& r) { r[5] = -2; }},
        {"turn a text", [](List& r) { r[5] = "white"; }},
    };
    for (const auto& refusal : refusals) {
        Value value = to_value(new_english_game());
        // The change edits the List inside value, so value carries it into saved_game_from.
        refusal.change(*value.get_if<List>());
        // The what field names the case that failed to throw.
        EXPECT_THROW(saved_game_from(value), RecordError) << refusal.what;
    }
    // A dictionary in place of the whole list is refused as well.
    EXPECT_THROW(saved_game_from(Dict{}), RecordError);
}

TEST(SavedGameRecord, AcceptsTheSmallestAndLargestBoards) {
    // 1 and 26 are the ends of the accepted range, and 0 and 27 are among the refusals above.
    for (int size : {1, 26}) {
        SavedGame game = new_english_game();
        game.gamemode.set("size", std::int64_t{size});
        // The board must agree with the rules size, since a mismatch is refused.
        game.board = Board(size, std::string(size, 'B'));
        EXPECT_EQ(saved_game_from(to_value(game)), game) << size;
    }
}

}  // namespace
}  // namespace vorlan::savegame
