// The board screen's cells follow the shared board: the player's moves leg by leg, the
// computer's reply as it is replayed, and any other change; quietly, and never on a board
// screen that has been left.
#include <wx/grid.h>
#include <wx/weakref.h>

#include <thread>

#include "tests/ui/frame_fixture.hpp"
#include "tests/ui/held_clock.hpp"

namespace vorlan::test {
namespace {

using Heard = std::vector<std::string>;

class BoardCells : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->use_turn_clock(clock);
    }

    // Starts a game and, where `board` is given, puts that position on it; from then on
    // every select-cell event of the grid is counted.
    void start(int variant_row, const Board& board = {}) {
        start_game(1, variant_row);
        if (!board.empty()) set_position(board, {7, 0});
        frame->board_grid()->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& event) {
            ++selections;
            event.Skip();
        });
    }

    // Presses the move key on `from`, then on `to`, and returns what the second press said.
    Heard press_move(Square from, Square to, std::size_t heard) {
        put_cursor(from);
        hear('m');
        put_cursor(to);
        selections = 0;
        return hear('m', 0, heard);
    }

    bool heard_last(const std::string& text) {
        return pump_until([&] {
            const Heard all = voice.heard();
            return !all.empty() && all.back() == text;
        });
    }

    HeldClock clock;
    int selections = 0;
};

TEST_F(BoardCells, FollowASimpleMoveAndTheComputersReply) {
    start(0);
    const Board start_position = state.board();
    clock.hold();
    EXPECT_EQ(press_move({5, 2}, {4, 3}, 2),
              (Heard{"soldier moved from C3 to D4", "play:tap.ogg"}));
    ASSERT_TRUE(cells_show_board());
    EXPECT_EQ(frame->board_grid()->GetCellValue(4, 3), "w");
    EXPECT_EQ(frame->board_grid()->GetCellValue(5, 2), ".");

    const Board after_player = state.board();
    clock.release();
    ASSERT_TRUE(heard_last("It is your turn."));
    EXPECT_NE(state.board(), after_player);
    EXPECT_TRUE(cells_show_board());
    EXPECT_NE(cells_of(*frame->board_grid()), start_position);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(cursor(), (Square{4, 3}));
}

// Russian: the man crowned on the first leg goes on capturing as a flying king.
TEST_F(BoardCells, FollowACaptureChainLegByLeg) {
    start(4, {".b......", "..b.....", ".w...b..", "........", "........", "........", "........",
              "........"});
    clock.hold();
    EXPECT_EQ(press_move({2, 1}, {0, 3}, 3),
              (Heard{"white captures soldier at C7 by moving B6 to D8", "play:promotion.ogg",
                     "white piece promoted to king. Continue capturing with this king."}));
    ASSERT_TRUE(cells_show_board());
    EXPECT_EQ(frame->board_grid()->GetCellValue(0, 3), "W");
    EXPECT_EQ(frame->board_grid()->GetCellValue(1, 2), ".");
    EXPECT_EQ(frame->board_grid()->GetCellValue(2, 1), ".");

    put_cursor({3, 6});
    selections = 0;
    EXPECT_EQ(hear('m', 0, 3), (Heard{"white captures soldier at F6 by moving D8 to G5",
                                      "soldier captured.", "play:capture.ogg"}));
    ASSERT_TRUE(cells_show_board());
    EXPECT_EQ(frame->board_grid()->GetCellValue(3, 6), "W");
    EXPECT_EQ(frame->board_grid()->GetCellValue(2, 5), ".");
    EXPECT_EQ(selections, 0);
}

// The computer's capture crowns its man and its turn pauses: the cells already show it.
TEST_F(BoardCells, FollowTheComputersMoveWhileItIsReplayed) {
    start(0, {"........", "........", "........", "........", ".....b..", "....b...", "...w....",
              "......w."});
    clock.hold(2);  // the pause after the crowning
    press_move({7, 6}, {6, 7}, 2);
    ASSERT_TRUE(pump_until([&] { return clock.pauses() == 2; }));
    EXPECT_TRUE(cells_show_board());
    EXPECT_EQ(frame->board_grid()->GetCellValue(7, 2), "B");
    EXPECT_EQ(frame->board_grid()->GetCellValue(6, 3), ".");
    EXPECT_EQ(frame->board_grid()->GetCellValue(5, 4), ".");
    EXPECT_FALSE(state.is_players_turn());

    clock.release();
    ASSERT_TRUE(heard_last("It is your turn."));
    EXPECT_TRUE(cells_show_board());
}

// A change of the board from elsewhere, on either thread, is shown without a word, without
// moving the cursor and with the cells as they were otherwise.
TEST_F(BoardCells, AnyChangeIsShownQuietly) {
    start(0);
    voice.clear();
    state.set_cell(3, 4, 'B');
    EXPECT_TRUE(cells_show_board());
    std::thread([&] { state.set_cell(4, 5, 'W'); }).join();
    EXPECT_TRUE(cells_show_board());
    state.set_board({"...b....", "........", "........", "........", "........", "........",
                     "........", "W......."});
    EXPECT_TRUE(cells_show_board());

    wxGrid* const grid = frame->board_grid();
    EXPECT_EQ(grid->GetGridCursorCoords(), wxGridCellCoords(7, 0));
    EXPECT_EQ(cursor(), (Square{7, 0}));
    EXPECT_TRUE(grid->IsReadOnly(3, 4));
    EXPECT_EQ(grid->GetCellBackgroundColour(3, 4), *wxBLACK);
    EXPECT_EQ(grid->GetCellBackgroundColour(3, 3), *wxWHITE);
    EXPECT_EQ(grid->GetCellTextColour(0, 3), *wxRED);
    pump_for(100ms);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(voice.heard(), Heard{});
}

// q while the computer's turn pauses after changing the board: the grid left behind is not
// written again, neither while it waits hidden nor once a new game has destroyed it.
TEST_F(BoardCells, NothingReachesABoardScreenThatWasLeft) {
    start(0, {"........", "........", "........", "........", ".....b..", "....b...", "...w....",
              "......w."});
    clock.hold(2);
    press_move({7, 6}, {6, 7}, 2);
    ASSERT_TRUE(pump_until([&] { return clock.pauses() == 2; }));
    wxWeakRef<wxGrid> left(frame->board_grid());
    dialogs.then_close(wxID_YES);
    press('q');
    ASSERT_TRUE(pump_until([&] { return frame->menu_list() != nullptr; }));
    ASSERT_TRUE(left);
    const Board shown_when_left = cells_of(*left);

    voice.clear();
    clock.release();
    state.set_board(Board(8, std::string(8, '.')));  // as a record received meanwhile would
    pump_for(300ms);
    ASSERT_TRUE(left);
    EXPECT_EQ(cells_of(*left), shown_when_left);
    EXPECT_EQ(voice.heard(), Heard{});

    start_game(1, 0);
    ASSERT_TRUE(pump_until([&] { return !left; }));
    state.set_cell(4, 3, 'W');
    EXPECT_TRUE(cells_show_board());
}

}  // namespace
}  // namespace vorlan::test
