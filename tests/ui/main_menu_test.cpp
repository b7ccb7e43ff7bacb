/*
 * GUI tests of the main menu, the frame's first screen. The fixture presses keys and pumps events
 * until a condition holds. The tests check the menu's items, its focus, that it stays silent, and
 * its two ways out.
 */
#include <wx/dataview.h>
#include <wx/panel.h>

#include "tests/ui/frame_fixture.hpp"
#include "ui/list_control.hpp"

namespace vorlan::test {
namespace {

using MainMenu = FrameTest;

// Reads column 0 of each row, top to bottom, as UTF-8 so it compares with plain strings; an empty
// list gives an empty vector.
std::vector<std::string> items_of(wxDataViewListCtrl* list) {
    std::vector<std::string> items;
    for (int row = 0; row < list->GetItemCount(); ++row)
        items.push_back(list->GetTextValue(row, 0).utf8_string());
    return items;
}

TEST_F(MainMenu, IsTheFirstScreenWithOfflineGameFocused) {
    EXPECT_EQ(frame->GetTitle(), "Vorlan. By Brellisk.");
    EXPECT_EQ(frame->GetName(), "Vorlan");
    wxDataViewListCtrl* menu = frame->menu_list();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetColumn(0)->GetTitle(), "Main Menu.");
    EXPECT_EQ(menu->GetName(), "Main Menu.");
    EXPECT_EQ(items_of(menu),
              (std::vector<std::string>{"Offline Game.", "Online Game.", "Load Game.", "Exit."}));
    EXPECT_EQ(focused_row(menu), 0);
    EXPECT_EQ(menu->GetSelectedRow(), 0);
    EXPECT_TRUE(pump_until([&] { return wxWindow::FindFocus() == menu; }));
    EXPECT_NE(frame->GetSize(), wxSize(850, 850));  // fitted to the menu
}

TEST_F(MainMenu, HasNoKeysOfItsOwn) {
    // Neither these keys nor Ctrl+S may make the voice speak within the 200 ms pumped after them.
    for (int key : {int('s'), int('r'), int('T')}) press(key);
    press('s', wxMOD_CONTROL);
    pump_for(200ms);
    EXPECT_TRUE(voice.heard().empty());
}

TEST_F(MainMenu, ExitEndsAtOnce) {
    // Three presses down from the focused first row, Offline Game., reach Exit., the fourth item.
    for (int i = 0; i < 3; ++i) press(WXK_DOWN);
    press(WXK_RETURN);
    EXPECT_TRUE(pump_until([&] { return !alive; }));
    EXPECT_TRUE(state.move_stack().empty());
}

TEST_F(MainMenu, CloseBoxEndsAtOnce) {
    frame->Close();
    EXPECT_TRUE(pump_until([&] { return !alive; }));
}

}  // namespace
}  // namespace vorlan::test
