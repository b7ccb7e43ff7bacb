/*
 * Implements the FrameTest fixture. SetUp builds the real frame over the fixture's state and
 * recording voice and waits until its main menu has the focus; TearDown destroys the frame and
 * checks that every scripted dialog was shown. The helpers drive the board through keys and grid
 * calls, change the position straight in the shared GameState and read the cursor back from it.
 */
#include "tests/ui/frame_fixture.hpp"

#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>

namespace vorlan::test {

void FrameTest::SetUp() {
    frame = new Mywin(nullptr, "Vorlan. By Brellisk.", state, voice);
    // alive is a weak reference, so it becomes null once the frame is destroyed, whether by
    // TearDown or by a test closing the window.
    alive = frame;
    // Keys pressed before the new window has the X input focus are lost.
    ASSERT_TRUE(pump_until(
        [&] { return wxWindow::FindFocus() == static_cast<wxWindow*>(frame->menu_list()); }));
    pump_for(100ms);
}

void FrameTest::TearDown() {
    // A frame the test already closed has left alive null and is not destroyed a second time.
    if (alive) alive->Destroy();
    EXPECT_TRUE(pump_until([&] { return !alive; }));
    EXPECT_TRUE(dialogs.done()) << "a scripted dialog was never shown";
}

void FrameTest::start_game(int colour_row, int variant_row) {
    // colour_row Downs then Enter: start_game(1, 0) sends Down, Enter to the colour list and Enter
    // alone to the variant list, and the third dialog, the start message, is closed with OK.
    std::vector<DialogScript::Key> colour(static_cast<std::size_t>(colour_row), {WXK_DOWN});
    colour.push_back({WXK_RETURN});
    std::vector<DialogScript::Key> variant(static_cast<std::size_t>(variant_row), {WXK_DOWN});
    variant.push_back({WXK_RETURN});
    dialogs.then_keys(colour).then_keys(variant).then_close(wxID_OK);
    press(WXK_RETURN);
    // Waiting for the first announcement as well as the finished script means the board screen is
    // up before the test goes on.
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && voice.count() > 0; }, 10s));
}

void FrameTest::set_position(const Board& board, Square square) {
    state.set_board(board);
    put_cursor(square);
}

void FrameTest::put_cursor(Square square) {
    frame->board_grid()->SetGridCursor(square.row, square.col);
    ASSERT_EQ(cursor(), square);
    // Clearing the voice drops the square's announcement so that the next hear returns only what
    // its key causes.
    voice.clear();
}

std::vector<std::string> FrameTest::hear(int key, int modifiers, std::size_t count) {
    const std::size_t before = voice.count();
    press(key, modifiers);
    // Waits for at least count new items, then 30 ms more so an unexpected extra item shows in
    // this result instead of in the next call.
    EXPECT_TRUE(pump_until([&] { return voice.count() >= before + count; }));
    pump_for(30ms);  // anything more would show as an extra item
    return voice.heard_since(before);
}

// The state's x is taken as the row and y as the column of the Square.
Square FrameTest::cursor() const { return {state.x(), state.y()}; }

Board cells_of(const wxGrid& grid) {
    Board cells;
    for (int r = 0; r < grid.GetNumberRows(); ++r) {
        std::string row;
        for (int c = 0; c < grid.GetNumberCols(); ++c) row += grid.GetCellValue(r, c).utf8_string();
        cells.push_back(row);
    }
    return cells;
}

::testing::AssertionResult FrameTest::cells_show_board() {
    const wxGrid* grid = frame->board_grid();
    if (!grid) return ::testing::AssertionFailure() << "no board screen";
    // The grid can be redrawn after the state changes, so it is polled for up to 2 s; on failure
    // both boards are printed.
    if (pump_until([&] { return cells_of(*grid) == state.board(); }, 2s))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cells " << ::testing::PrintToString(cells_of(*grid))
                                         << "\nboard " << ::testing::PrintToString(state.board());
}

}  // namespace vorlan::test
