/*
 * GUI tests of going online. The fixture's loopback server records connects, client lines and
 * closes. Each test drives the main menu or the online menu by keys, then checks the lines
 * written, the dialogs answered from the fixture's queue, and the screen and focus that follow.
 */
#include <wx/dataview.h>
#include <wx/textctrl.h>

#include "tests/support/redirect/server_redirect.hpp"
#include "tests/support/server/loopback_port.hpp"
#include "tests/ui/online_fixture.hpp"
#include "ui/dialogs.hpp"
#include "ui/list_control.hpp"

namespace vorlan::test {
namespace {

using OnlineConnect = OnlineTest;
using Lines = std::vector<std::string>;

// Column 0 of each row, top to bottom, as UTF-8 strings.
Lines items_of(wxDataViewListCtrl* list) {
    Lines items;
    for (int row = 0; row < list->GetItemCount(); ++row)
        items.push_back(list->GetTextValue(row, 0).utf8_string());
    return items;
}

TEST_F(OnlineConnect, AServerThatRefusesGivesTheMessageAndTheMainMenu) {
    test::LoopbackPort refusing(false);
    test::redirect_game_server(refusing.port);
    // The closing of the error box is queued before the keys are pressed, so the modal box can be
    // answered as soon as it opens.
    dialogs.then_close(wxID_OK);
    // Down from Offline Game. reaches Online Game., the second item; Return starts the connect.
    press(WXK_DOWN);
    press(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && main_menu_focused(); }));
    EXPECT_EQ(dialogs.messages(),
              Lines{"Error!|Unable to connect to the server. Please check your connection and "
                    "try again."});
    EXPECT_EQ(frame->online_menu_list(), nullptr);
    EXPECT_EQ(items_of(frame->menu_list()).front(), "Offline Game.");
    EXPECT_TRUE(voice.heard().empty());
}

TEST_F(OnlineConnect, TheOnlineMenuFollowsTheIdentifierLine) {
    open_online_menu();
    EXPECT_EQ(server.next_event().kind, "connect");
    // After connecting, the client first writes the identifier vorlan; the online menu is expected
    // only once it has.
    EXPECT_EQ(server.next_line_from(1), "vorlan");
    wxDataViewListCtrl* menu = frame->online_menu_list();
    EXPECT_EQ(menu->GetColumn(0)->GetTitle(), "Please choose one of the following.");
    EXPECT_EQ(menu->GetName(), "Main menu.");
    EXPECT_EQ(items_of(menu), (Lines{"New Game.", "Join Game.", "Login", "Exit."}));
    EXPECT_EQ(focused_row(menu), 0);
    EXPECT_EQ(menu->GetSelectedRow(), 0);
}

TEST_F(OnlineConnect, LoginAnswersTheServersQuestionsOnTheMenu) {
    open_online_menu();
    // Queued before choose(2) picks Login: the name prompt gets Ann, then the confirmation box is
    // closed with OK.
    dialogs.then(prompt_answer("What is your name?", "Ann")).then_close(wxID_OK);
    choose(2);
    EXPECT_EQ(line_from(1), "vorlan");
    EXPECT_EQ(line_from(1), "login");
    EXPECT_EQ(line_from(1), "Ann");
    ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    EXPECT_EQ(dialogs.messages(), Lines{"Login|You are logged in as Ann."});
    EXPECT_TRUE(pump_until([&] { return online_menu_focused(); }));
}

TEST_F(OnlineConnect, TheServerIsHeardWhileItsQuestionWaits) {
    go_online();
    bool heard_while_asked = false;
    dialogs.then([&](wxDialog* dialog) {
        // Deferred so it runs inside the dialog's own modal loop; the injected speak line must
        // reach the voice there, before the answer is set and the dialog ended.
        dialog->CallAfter([&, dialog] {
            server.inject(1, "speak|Take your time.\r\n");
            heard_while_asked = pump_until([&] { return voice.count() > 0; });
            static_cast<MyDialog*>(dialog)->SetValue("Ann");
            dialog->EndModal(wxID_OK);
        });
        return wxID_NONE;
    });
    server.inject(1, "ask|What is your name?\r\n");
    EXPECT_EQ(line_from(1), "Ann");
    EXPECT_TRUE(heard_while_asked);
    EXPECT_EQ(voice.heard(), Lines{"Take your time."});
}

TEST_F(OnlineConnect, ExitClosesTheConnectionAndShowsTheMainMenu) {
    open_online_menu();
    // Row 3 is Exit.; the server may see the close only after the main menu shows, so it is pumped
    // for.
    choose(3);
    ASSERT_TRUE(pump_until([&] { return main_menu_focused(); }));
    EXPECT_EQ(frame->online_menu_list(), nullptr);
    EXPECT_TRUE(pump_until([&] { return server.try_take("close", 1).has_value(); }));
}

TEST_F(OnlineConnect, TheConnectingScreenHasNoKeysAndClosingTheWindowEndsTheWait) {
    test::LoopbackPort listener(true);
    listener.fill_queue();  // the game's connect now waits for the system's time-out
    test::redirect_game_server(listener.port);
    press(WXK_DOWN);
    press(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return frame->notice_field() != nullptr; }));
    EXPECT_TRUE(pump_until([&] { return focused_name() == "Connecting to server. Please wait!"; }));
    EXPECT_EQ(focused_text(), "Connecting to server. Please wait!");
    for (int key : {int('q'), int('s'), int('c')}) press(key);
    pump_for(400ms);
    EXPECT_TRUE(voice.heard().empty());
    EXPECT_NE(frame->notice_field(), nullptr);
    frame->Close();
    // Closing must end the stalled connect within 3 s rather than waiting for the system's
    // time-out.
    EXPECT_TRUE(pump_until([&] { return !alive; }, 3s));
}

}  // namespace
}  // namespace vorlan::test
