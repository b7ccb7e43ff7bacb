#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "rules/variants.hpp"
#include "tests/ui/frame_fixture.hpp"
#include "tests/ui/held_clock.hpp"

namespace vorlan::test {
namespace {

using Heard = std::vector<std::string>;

class HistoryView : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->use_turn_clock(clock);
    }
    // Key H; returns the history text control once it has the focus.
    wxTextCtrl* open_history() {
        press('h');
        EXPECT_TRUE(pump_until([] { return dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()); }));
        return dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    }
    // Moves the focus to "Done." as the player does, and presses it.
    void press_done() {
        press(WXK_TAB);
        ASSERT_TRUE(pump_until([] { return dynamic_cast<wxButton*>(wxWindow::FindFocus()); }));
        EXPECT_EQ(wxWindow::FindFocus()->GetLabel(), "Done.");
        press(WXK_RETURN);
    }
    // Closed: hidden at once, destroyed when the next screen is left.
    bool history_gone() const {
        return !frame->history_panel() && (!history_window || !history_window->IsShown());
    }

    HeldClock clock;
    wxWeakRef<wxPanel> history_window;
};

TEST_F(HistoryView, ShowsTheMoveListAndDoneGoesBackToTheBoard) {
    start_game(1, 0);
    wxPanel* board_panel = frame->current_panel();
    press(WXK_ESCAPE);  // the grid is no text control
    pump_for(200ms);
    EXPECT_EQ(voice.count(), 1u);

    const std::vector<std::vector<std::string>> lists = {
        {},
        {"soldier moved from C3 to D4", "Opponent moves soldier from F6 to E5.",
         "soldier moved from D4 to F6"},
    };
    wxWeakRef<wxPanel> earlier_view;
    for (const auto& moves : lists) {
        state.set_move_stack(moves);
        voice.clear();
        wxTextCtrl* text = open_history();
        ASSERT_NE(text, nullptr);
        earlier_view = history_window.get();
        history_window = frame->history_panel();
        EXPECT_EQ(text->GetName(), "Movement history.");
        std::string joined;
        for (const std::string& move : moves) joined += (joined.empty() ? "" : "\n") + move;
        EXPECT_EQ(text->GetValue().utf8_string(), joined);
        EXPECT_FALSE(text->IsEditable());
        EXPECT_FALSE(board_panel->IsShown());

        // None of the board's keys acts while the view is shown.
        for (int key : {int(WXK_UP), int(WXK_LEFT), int('m'), int('h'), int('c'), int(WXK_ESCAPE)})
            press(key);
        press('e', wxMOD_CONTROL);
        press('s', wxMOD_CONTROL);
        pump_for(300ms);
        EXPECT_TRUE(voice.heard().empty());
        EXPECT_EQ(cursor(), (Square{7, 0}));
        EXPECT_EQ(wxWindow::FindFocus(), text);

        press_done();
        ASSERT_TRUE(pump_until([&] { return voice.count() > 0; }));
        EXPECT_EQ(voice.heard(), Heard{"White soldier"});
        EXPECT_TRUE(pump_until([&] { return history_gone(); }));
        EXPECT_TRUE(pump_until([&] { return !earlier_view; })) << "a closed view is left behind";
        EXPECT_EQ(frame->current_panel(), board_panel);
        EXPECT_TRUE(board_panel->IsShown());
        EXPECT_TRUE(frame->board_grid()->IsDescendant(wxWindow::FindFocus()));
        EXPECT_EQ(hear('c'), Heard{"A1"});
    }
}

// The board screen taken down while the view is open, as the set-up of a new game does,
// leaves "Done." no board to go back to.
TEST_F(HistoryView, DoneWithoutTheBoardGoesToTheMainMenu) {
    start_game(1, 0);
    ASSERT_NE(open_history(), nullptr);
    history_window = frame->history_panel();
    frame->prepare_board(variant_record(0));
    press_done();
    ASSERT_TRUE(pump_until([&] { return frame->menu_list() != nullptr; }));
    EXPECT_TRUE(pump_until([&] { return wxWindow::FindFocus() == frame->menu_list(); }));
    EXPECT_TRUE(pump_until([&] { return history_gone(); }));
}

// The computer ends the game while the view is open: the main menu takes its place.
TEST_F(HistoryView, TheEndOfTheGameReplacesIt) {
    start_game(1, 0);
    set_position({"........", "........", "........", "........", "........", "..b.....",
                  "........", "w......."},
                 {7, 0});
    clock.hold();
    EXPECT_EQ(hear('m'), Heard{"white soldier selected for move."});
    put_cursor({6, 1});
    press('m');
    ASSERT_TRUE(pump_until([&] { return clock.pauses() == 1; }))
        << ::testing::PrintToString(voice.heard());
    ASSERT_NE(open_history(), nullptr);
    history_window = frame->history_panel();
    clock.release();
    EXPECT_TRUE(pump_until([&] { return history_gone(); }));
    EXPECT_TRUE(pump_until([&] { return wxWindow::FindFocus() == frame->menu_list(); }));
    EXPECT_EQ(voice.heard().back(), "play:lose.ogg");
}

}  // namespace
}  // namespace vorlan::test
