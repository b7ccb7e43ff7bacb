/*
 * Checks how analyze_leg sorts a single from-to hop into invalid, move or capture, what a capture
 * reports about the piece it takes, and how pieces and squares are named for turn text. The kinds
 * are a table of cases run in one loop. The flying flag is passed into each call, not read from a
 * rules record.
 */
#include "ai/leg.hpp"

#include <gtest/gtest.h>

#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

TEST(AnalyzeLeg, Kinds) {
    using test::board_with;
    // One leg to classify: a board, both endpoints as row and column, whether kings fly, and the
    // kind expected.
    struct Case {
        const char* what;
        Board board;
        Square from, to;
        bool flying;
        LegKind kind;
    };
    // A long empty slide counts as a move even with flying off, while a king that needs flight to
    // cross a gap and take is refused; in these cases the flag changes only captures.
    const Case cases[] = {
        {"empty start", board_with(8, {}), {4, 4}, {5, 5}, true, LegKind::invalid},
        {"not diagonal", board_with(8, {{2, 3, 'b'}}), {2, 3}, {2, 5}, true, LegKind::invalid},
        {"no length", board_with(8, {{2, 3, 'b'}}), {2, 3}, {2, 3}, true, LegKind::invalid},
        {"occupied landing",
         board_with(8, {{2, 3, 'b'}, {3, 4, 'w'}}),
         {2, 3},
         {3, 4},
         true,
         LegKind::invalid},
        {"over own colour",
         board_with(8, {{2, 3, 'b'}, {3, 2, 'B'}}),
         {2, 3},
         {4, 1},
         true,
         LegKind::invalid},
        {"over two pieces",
         board_with(8, {{7, 0, 'W'}, {5, 2, 'b'}, {4, 3, 'b'}}),
         {7, 0},
         {2, 5},
         true,
         LegKind::invalid},
        {"three rows over one enemy, man",
         board_with(8, {{6, 1, 'w'}, {4, 3, 'b'}}),
         {6, 1},
         {3, 4},
         true,
         LegKind::invalid},
        {"three rows over one enemy, king without flying",
         board_with(8, {{6, 1, 'W'}, {4, 3, 'b'}}),
         {6, 1},
         {3, 4},
         false,
         LegKind::invalid},
        {"three rows over one enemy, flying king",
         board_with(8, {{6, 1, 'W'}, {4, 3, 'b'}}),
         {6, 1},
         {3, 4},
         true,
         LegKind::capture},
        {"one step", board_with(8, {{6, 1, 'w'}}), {6, 1}, {5, 2}, false, LegKind::move},
        {"long slide without flying",
         board_with(8, {{7, 0, 'W'}}),
         {7, 0},
         {2, 5},
         false,
         LegKind::move},
        {"two rows over one enemy",
         board_with(8, {{2, 3, 'b'}, {3, 4, 'w'}}),
         {2, 3},
         {4, 5},
         false,
         LegKind::capture},
    };
    // Each failure is tagged with its case's description.
    for (const Case& c : cases)
        EXPECT_EQ(analyze_leg(c.board, c.from.row, c.from.col, c.to.row, c.to.col, c.flying).kind,
                  c.kind)
            << c.what;
}

TEST(AnalyzeLeg, CaptureNamesTheTakenPiece) {
    const Board b = test::board_with(10, {{9, 0, 'B'}, {5, 4, 'W'}});
    // From (9, 0) to (2, 7) the leg crosses rows 8 to 3, and only (5, 4) holds a piece there, so a
    // flying king takes it; without flying the same seven-row leg is refused.
    const Leg leg = analyze_leg(b, 9, 0, 2, 7, true);
    EXPECT_EQ(leg.kind, LegKind::capture);
    EXPECT_EQ(leg.capture_row, 5);
    EXPECT_EQ(leg.capture_col, 4);
    EXPECT_EQ(leg.captured_piece, 'W');
    EXPECT_EQ(analyze_leg(b, 9, 0, 2, 7, false).kind, LegKind::invalid);
    EXPECT_EQ(analyze_leg(b, 9, 0, 10, 1, true).kind, LegKind::invalid);  // off the board
}

TEST(TurnNames, PiecesAndSquares) {
    EXPECT_EQ(piece_name('b'), "soldier");
    EXPECT_EQ(piece_name('w'), "soldier");
    EXPECT_EQ(piece_name('B'), "king");
    EXPECT_EQ(piece_name('.'), "piece");
    // Row 7 of 8 and column 0 give A1, and row 0, column 9 of 10 give J10, so ranks count up from
    // the bottom edge; on 28 squares columns 26 and 27 get lowercase letters, and column 28 on 30
    // throws out_of_range.
    EXPECT_EQ(turn_square_name(8, 7, 0), "A1");
    EXPECT_EQ(turn_square_name(10, 0, 9), "J10");
    EXPECT_EQ(turn_square_name(28, 0, 26), "i28");
    EXPECT_EQ(turn_square_name(28, 27, 27), "j1");
    EXPECT_THROW(turn_square_name(30, 0, 28), std::out_of_range);
}

}  // namespace
}  // namespace vorlan
