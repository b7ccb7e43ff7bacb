/*
 * Tests the board screen that an offline game opens with: the grid's size, cell texts, colours and
 * read-only cells, the square the cursor starts on for an 8 by 8 and a 10 by 10 variant, and what
 * the q key's quit question does when answered No or Yes. Each test answers the start dialogs
 * through start_game and then checks the recording voice and the shared state.
 */
#include <wx/dataview.h>
#include <wx/grid.h>

#include "tests/ui/frame_fixture.hpp"
#include "ui/list_control.hpp"

namespace vorlan::test {
namespace {

using BoardScreen = FrameTest;

TEST_F(BoardScreen, WhiteEnglishStartsOnA1) {
    start_game(1, 0);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Game info:|You are white. Your move."});
    EXPECT_EQ(voice.heard(), std::vector<std::string>{"White soldier"});
    // start_game(1, 0) picks the second colour row and the first variant row; the cursor starts on
    // row 7, column 0, which the c key names A1.
    EXPECT_EQ(cursor(), (Square{7, 0}));
    wxGrid* grid = frame->board_grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetName(), "The Vorlan board.");
    EXPECT_EQ(grid->GetNumberRows(), 8);
    EXPECT_EQ(grid->GetCellValue(7, 0), "w");
    EXPECT_EQ(grid->GetCellValue(0, 0), ".");
    EXPECT_TRUE(grid->IsReadOnly(3, 4));
    // A1 is a dark square with a black background, and B1 next to it is light; the white man on it
    // is drawn in red.
    EXPECT_EQ(grid->GetCellBackgroundColour(7, 0), *wxBLACK);
    EXPECT_EQ(grid->GetCellBackgroundColour(7, 1), *wxWHITE);
    EXPECT_EQ(grid->GetCellTextColour(7, 0), *wxRED);
    EXPECT_EQ(state.turn(), Turn::white);
    EXPECT_EQ(hear('c'), std::vector<std::string>{"A1"});
}

TEST_F(BoardScreen, WhiteInternationalStartsOnA3) {
    // The second variant row gives a 10 by 10 board, and the cursor still starts on row 7, column
    // 0; with ten ranks counted up from row 9 that square is A3.
    start_game(1, 1);
    EXPECT_EQ(cursor(), (Square{7, 0}));
    EXPECT_EQ(frame->board_grid()->GetNumberRows(), 10);
    EXPECT_EQ(hear('c'), std::vector<std::string>{"A3"});
}

TEST_F(BoardScreen, QuitAnsweredNoKeepsTheGame) {
    start_game(1, 0);
    wxGrid* grid = frame->board_grid();
    dialogs.then_close(wxID_NO);
    press('q');
    ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    // A short extra pump lets any late event from the closed question run before the test checks
    // that the board grid is still the same one.
    pump_for(50ms);
    EXPECT_EQ(dialogs.messages().back(), "Confirmation.|Are you sure you wish to quit?");
    EXPECT_EQ(frame->board_grid(), grid);
    EXPECT_EQ(hear('c'), std::vector<std::string>{"A1"});
}

TEST_F(BoardScreen, QuitAnsweredYesShowsTheMainMenu) {
    start_game(1, 0);
    dialogs.then_close(wxID_YES);
    press('q');
    ASSERT_TRUE(pump_until([&] { return frame->menu_list() != nullptr; }));
    wxDataViewListCtrl* menu = frame->menu_list();
    EXPECT_EQ(focused_row(menu), 0);
    EXPECT_TRUE(pump_until([&] { return wxWindow::FindFocus() == menu; }));
    // Once the menu has the focus, c must add nothing to the voice, which shows the board no
    // longer handles keys.
    const std::size_t before = voice.count();
    press('c');  // the board's keys are gone
    pump_for(200ms);
    EXPECT_EQ(voice.count(), before);
}

}  // namespace
}  // namespace vorlan::test
