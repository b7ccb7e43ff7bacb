/*
 * Checks the game's spoken texts and its piece search against fixed expected strings and squares.
 * Each table of cases runs through both functions it pairs.
 */
#include "ui/announcements.hpp"

#include <gtest/gtest.h>

namespace vorlan {
namespace {

TEST(Announcements, SquareWords) {
    struct Case {
        Square square;
        char cell;
        std::string on_cursor;  // 8 by 8
        std::string on_s;
    };
    // Rows count from the top, so row 7, column 0 on an 8-row board is A1, and row 0 is A8.
    const Case cases[] = {
        {{7, 0}, '.', "A1", "black square"},
        {{0, 0}, '.', "A8", "white square"},
        {{7, 0}, 'w', "White soldier", "White soldier"},
        {{2, 1}, 'b', "Black soldier", "Black soldier"},
        {{4, 3}, 'W', "White king", "White king"},
        {{3, 4}, 'B', "Black king", "Black king"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell_announcement(8, c.square, c.cell), c.on_cursor);
        EXPECT_EQ(square_content(c.square, c.cell), c.on_s);
    }
    // On a 10-row board the same square is rank 10 − 7 = 3.
    EXPECT_EQ(cell_announcement(10, {7, 0}, '.'), "A3");
}

TEST(Announcements, Scores) {
    EXPECT_EQ(scores_text({0, 0}), "White: 0 points, Black: 0 points.");
    // The pair's first value is spoken as Black's score and the second as White's.
    EXPECT_EQ(scores_text({3, 1}), "White: 1 points, Black: 3 points.");
}

TEST(Announcements, Turn) {
    EXPECT_EQ(turn_text(Turn::white, true), "It is your turn.");
    EXPECT_EQ(turn_text(Turn::black, false), "It is your turn.");
    // Black's turn is "your turn" only when the second argument is false, and White's only when it
    // is true.
    EXPECT_EQ(turn_text(Turn::black, true), "it is not your turn.");
    // After the computer was left without a move, the answer is as if white were to move.
    EXPECT_EQ(turn_text(Turn::nobody, true), "It is your turn.");
    EXPECT_EQ(turn_text(Turn::nobody, false), "it is not your turn.");
}

TEST(Announcements, LastMove) {
    // No list at all gives the yet-to-move sentence, and an empty list gives an empty string.
    // Otherwise the entries are joined with single spaces.
    EXPECT_EQ(last_move_text(std::nullopt), "The opposite side has yet to move.");
    EXPECT_EQ(last_move_text(std::vector<std::string>{}), "");
    EXPECT_EQ(last_move_text(std::vector<std::string>{"a.", "b."}), "a. b.");
}

TEST(PieceSearch, NextAndPrevious) {
    // The white piece is at row 1, column 1, and the black one at row 3, column 2. The search
    // order runs row by row from the top.
    const Board board = {"....", ".w..", "....", "..b."};
    const Square w{1, 1}, b{3, 2};
    struct Case {
        Square from;
        Square next;
        bool next_wraps;
        Square previous;
        bool previous_wraps;
    };
    const Case cases[] = {
        {{0, 0}, w, false, b, true},  // from an empty square, either colour
        {w, b, false, b, true},       // first piece: back wraps to the last
        {b, w, true, w, false},       // last piece: forward wraps to the first
        {{2, 0}, b, false, w, false},
    };
    for (const Case& c : cases) {
        const PieceJump next = next_piece(board, c.from);
        EXPECT_EQ(next.target, c.next);
        EXPECT_EQ(next.wrapped, c.next_wraps);
        const PieceJump previous = previous_piece(board, c.from);
        EXPECT_EQ(previous.target, c.previous);
        EXPECT_EQ(previous.wrapped, c.previous_wraps);
    }
}

TEST(PieceSearch, OnlyPieceUnderCursorAndEmptyBoard) {
    const Board lone = {"...", ".B.", "..."};
    // A lone piece under the cursor is found again in both directions, and each search reports a
    // wrap.
    for (auto jump : {next_piece(lone, {1, 1}), previous_piece(lone, {1, 1})}) {
        EXPECT_EQ(jump.target, (Square{1, 1}));
        EXPECT_TRUE(jump.wrapped);
    }
    const Board empty = {"...", "...", "..."};
    // With no piece on the board, both searches return an empty target.
    EXPECT_FALSE(next_piece(empty, {1, 1}).target);
    EXPECT_FALSE(previous_piece(empty, {1, 1}).target);
}

}  // namespace
}  // namespace vorlan
