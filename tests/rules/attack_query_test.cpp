/*
 * Checks attacked_by, which answers for the piece under the cursor which enemy pieces could
 * capture it, as one sentence in a fixed diagonal order, and leaves the board unchanged. One table
 * runs every position under the variant picked by board size. A second test shows that an empty
 * square is answered without the rules' size, but an occupied one needs it.
 */
#include "rules/attack_query.hpp"

#include <gtest/gtest.h>

#include "rules/variants.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using test::board_with;

// name is shown by SCOPED_TRACE; said is the exact sentence expected for cursor on board.
struct Case {
    const char* name;
    Board board;
    Square cursor;
    std::string said;
};

TEST(AttackQuery, Answers) {
    // Squares are named with the column as a letter and the row counted from the bottom: on 8 by
    // 8, (5, 2) is C3 and (6, 1) is B2; on 10 by 10, (9, 9) is J1. A man attacks only in its own
    // forward direction, a blocked landing or the board edge rules an attacker out, and even a
    // flying king three squares away is not listed.
    const Case cases[] = {
        {"empty square", board_with(8, {{4, 3, 'b'}}), {5, 2}, "There is no piece here."},
        {"alone", board_with(8, {{5, 2, 'w'}}), {5, 2}, "No attackers."},
        {"the Part's example: king first, then man",
         board_with(8, {{5, 2, 'w'}, {4, 1, 'b'}, {6, 1, 'B'}}),
         {5, 2},
         "king at B2 will attack, soldier at B4 will attack."},
        // Kings on the two lower diagonals: row+1 col+1 comes before row+1 col-1.
        {"lower pair in direction order",
         board_with(8, {{4, 3, 'w'}, {5, 4, 'B'}, {5, 2, 'B'}}),
         {4, 3},
         "king at E3 will attack, king at C3 will attack."},
        // Men on the two upper diagonals: row-1 col+1 comes before row-1 col-1.
        {"upper pair in direction order",
         board_with(8, {{4, 3, 'w'}, {3, 4, 'b'}, {3, 2, 'b'}}),
         {4, 3},
         "soldier at E5 will attack, soldier at C5 will attack."},
        {"black man below a white man does not count",
         board_with(8, {{4, 3, 'w'}, {5, 4, 'b'}}),
         {4, 3},
         "No attackers."},
        {"white man above a black man does not count",
         board_with(8, {{4, 3, 'b'}, {3, 4, 'w'}}),
         {4, 3},
         "No attackers."},
        {"white man below a black man counts",
         board_with(8, {{4, 3, 'b'}, {5, 4, 'w'}}),
         {4, 3},
         "soldier at E3 will attack."},
        {"own colour does not count",
         board_with(8, {{4, 3, 'w'}, {3, 4, 'W'}}),
         {4, 3},
         "No attackers."},
        {"landing occupied",
         board_with(8, {{4, 3, 'w'}, {3, 4, 'b'}, {5, 2, 'w'}}),
         {4, 3},
         "No attackers."},
        {"edge piece never attacked",
         board_with(8, {{4, 0, 'w'}, {3, 1, 'B'}, {5, 1, 'B'}}),
         {4, 0},
         "No attackers."},
        {"king three squares away is not reported",
         board_with(8, {{4, 3, 'w'}, {1, 6, 'B'}}),
         {4, 3},
         "No attackers."},
        {"10 by 10 names", board_with(10, {{1, 0, 'w'}, {0, 1, 'B'}}), {1, 0}, "No attackers."},
        {"10 by 10 names",
         board_with(10, {{8, 8, 'b'}, {9, 9, 'w'}}),
         {8, 8},
         "soldier at J1 will attack."},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        GameState s;
        // Index 1 for 10 by 10 boards and 4 otherwise, so each board is read with a variant of its
        // own size.
        s.set_gamemode(variant_record(t.board.size() == 10 ? 1 : 4));  // flying kings
        s.set_board(t.board);
        s.set_cursor(t.cursor.row, t.cursor.col);
        EXPECT_EQ(attacked_by(s), t.said);
        // The query must leave the board exactly as it was set.
        EXPECT_EQ(s.board(), t.board);  // changes nothing
    }
}

TEST(AttackQuery, SizeIsRequired) {
    GameState s;
    s.set_board(board_with(8, {{4, 3, 'w'}}));
    // This record has flying_kings but no size.
    s.set_gamemode(RulesRecord({{"flying_kings", true}}));
    s.set_cursor(5, 2);
    // An empty square returns before the size is needed, so no MissingSize here.
    EXPECT_EQ(attacked_by(s), "There is no piece here.");  // answered before size is read
    s.set_cursor(4, 3);
    EXPECT_THROW(attacked_by(s), MissingSize);
    // No gamemode at all lacks a size as well.
    s.set_gamemode(std::nullopt);  // the placeholder "standard"
    EXPECT_THROW(attacked_by(s), MissingSize);
}

}  // namespace
}  // namespace vorlan
