/*
 * Tests cursor movement on the board grid: arrow keys step one square and stop with a tap at the
 * edges, and Alt with an arrow jumps to the next or previous piece, wrapping round the board. Each
 * case puts the cursor in place with put_cursor, which also clears the voice, then compares what
 * hear records and the square the shared state's cursor ends on.
 */
#include "rules/variants.hpp"
#include "tests/ui/frame_fixture.hpp"

namespace vorlan::test {
namespace {

using Cursor = FrameTest;
using Heard = std::vector<std::string>;

// One key press: the starting square, the key, the announcements expected in order and the square
// the cursor must end on.
struct Step {
    Square from;
    int key;
    Heard heard;
    Square to;
};

TEST_F(Cursor, ArrowsStopAtTheEdgesWithATap) {
    start_game(1, 0);
    // At an edge the tap comes first and the square's contents follow; at the start A1 holds a
    // white soldier and H8 a black one.
    const Heard tap_a1 = {"play:tap.ogg", "White soldier"};
    const std::vector<Step> steps = {
        {{7, 0}, WXK_LEFT, tap_a1, {7, 0}},
        {{7, 0}, WXK_DOWN, tap_a1, {7, 0}},
        {{0, 7}, WXK_UP, {"play:tap.ogg", "Black soldier"}, {0, 7}},
        {{0, 7}, WXK_RIGHT, {"play:tap.ogg", "Black soldier"}, {0, 7}},
        {{7, 0}, WXK_UP, {"A2"}, {6, 0}},
        {{7, 0}, WXK_RIGHT, {"B1"}, {7, 1}},
        {{0, 7}, WXK_DOWN, {"H7"}, {1, 7}},
        {{0, 7}, WXK_LEFT, {"G8"}, {0, 6}},
    };
    for (const Step& s : steps) {
        put_cursor(s.from);
        // The count given to hear is the number of expected items, so a two-item edge announcement
        // is waited for in full.
        EXPECT_EQ(hear(s.key, 0, s.heard.size()), s.heard) << s.from.row << "," << s.from.col;
        EXPECT_EQ(cursor(), s.to);
    }
}

TEST_F(Cursor, TenByTenEdgesAreRowAndColumnNine) {
    start_game(1, 1);
    put_cursor({9, 9});
    // On 10 by 10 the bottom right square is row 9, column 9, named J1; both Down and Right stop
    // there.
    EXPECT_EQ(hear(WXK_DOWN, 0, 2), (Heard{"play:tap.ogg", "J1"}));
    EXPECT_EQ(hear(WXK_RIGHT, 0, 2), (Heard{"play:tap.ogg", "J1"}));
    EXPECT_EQ(hear(WXK_UP), (Heard{"White soldier"}));
    EXPECT_EQ(cursor(), (Square{8, 9}));
}

TEST_F(Cursor, NextAndPreviousPieceWrap) {
    start_game(1, 0);
    set_position({".b......", "........", "........", "....W...", "........", "........",
                  "........", "......w."},
                 {0, 0});
    // Pieces in board order: black soldier on 0,1, white king on 3,4, white soldier on 7,6. The
    // search starts from the cursor even when it stands on an empty square, so Alt+Left from 5,5
    // finds the king.
    const std::vector<Step> steps = {
        {{0, 0}, WXK_RIGHT, {"Black soldier"}, {0, 1}},
        {{0, 1}, WXK_RIGHT, {"White king"}, {3, 4}},
        {{7, 6}, WXK_RIGHT, {"Wrapping to first item in list.", "Black soldier"}, {0, 1}},
        {{0, 1}, WXK_LEFT, {"Wrapping to last item in list.", "White soldier"}, {7, 6}},
        {{3, 4}, WXK_LEFT, {"Black soldier"}, {0, 1}},
        {{5, 5}, WXK_LEFT, {"White king"}, {3, 4}},
    };
    for (const Step& s : steps) {
        put_cursor(s.from);
        EXPECT_EQ(hear(s.key, wxMOD_ALT, s.heard.size()), s.heard)
            << s.from.row << "," << s.from.col;
        EXPECT_EQ(cursor(), s.to);
    }
}

TEST_F(Cursor, NextPieceOnALoneOrNoPiece) {
    start_game(1, 0);
    set_position({"........", "........", "........", "...B....", "........", "........",
                  "........", "........"},
                 {3, 3});
    // A lone piece under the cursor is found again after the wrap, in either direction, and the
    // cursor stays on it.
    EXPECT_EQ(hear(WXK_RIGHT, wxMOD_ALT, 2),
              (Heard{"Wrapping to first item in list.", "Black king"}));
    EXPECT_EQ(hear(WXK_LEFT, wxMOD_ALT, 2),
              (Heard{"Wrapping to last item in list.", "Black king"}));
    EXPECT_EQ(cursor(), (Square{3, 3}));
    // An empty 8 by 8 board: both directions report that there are no pieces and the cursor does
    // not move.
    set_position(Board(8, "........"), {2, 2});
    EXPECT_EQ(hear(WXK_RIGHT, wxMOD_ALT), (Heard{"There are no pieces on the board."}));
    EXPECT_EQ(hear(WXK_LEFT, wxMOD_ALT), (Heard{"There are no pieces on the board."}));
    EXPECT_EQ(cursor(), (Square{2, 2}));
}

}  // namespace
}  // namespace vorlan::test
