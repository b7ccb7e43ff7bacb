// The real game server, started by the test, goes away during online play: on every online
// screen the player is told, then taken to the main menu, and can connect again. The ways
// online play ends on purpose are no loss.
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <csignal>
#include <memory>
#include <optional>

#include "online/client_lines.hpp"
#include "online/server_link.hpp"
#include "rules/variants.hpp"
#include "tests/support/redirect/server_redirect.hpp"
#include "tests/support/server/vorlan_server.hpp"
#include "tests/ui/online_fixture.hpp"

namespace vorlan::test {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* lost_box = "Error!|The connection to the game server was lost.";
constexpr const char* greeting = "Connected to the game server.";

enum class Screen { online_menu, host_waiting, joiner_waiting, players_turn, friends_turn };

// Online play against the real server; the fixture's test server stays unused.
class LostServer : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        start_server();
    }

    // A fresh server; the game's connects go to it from now on.
    void start_server() {
        real = std::make_unique<VorlanServer>();
        redirect_game_server(real->port());
    }

    void kill_server() {
        real->signal(SIGKILL);
        real->wait();
    }

    // The player reaches `screen` through the server, a friend hosting where a game needs one.
    void reach(Screen screen) {
        if (screen == Screen::online_menu) return connect();
        if (screen == Screen::host_waiting) {
            connect();
            choose(0);  // New Game.
            ASSERT_TRUE(pump_until([&] { return focused_name() == "Please Wait."; }));
            ASSERT_TRUE(wait_heard(2).back().starts_with("Your game code is "));
            return;
        }
        pal.emplace(real->port());
        pal->send("new");
        EXPECT_EQ(pal->next_line(), std::string("speak|") + greeting);
        const std::string told = pal->next_line();
        const std::string code = told.substr(told.find_first_of("0123456789"), 6);
        connect();
        dialogs.then(
            prompt_answer("Please enter the number code of the game you wish to join.", code));
        choose(1);  // Join Game.
        ASSERT_TRUE(pump_until([&] { return focused_name() == "Please Wait."; }));
        EXPECT_EQ(pal->next_line(), "joined");
        if (screen == Screen::joiner_waiting) return;

        // The friend hosts black for the player's turn, white for the friend's.
        dialogs.then_close(wxID_OK);
        pal->send(board_line(screen == Screen::friends_turn, variant_record(0)));
        ASSERT_TRUE(pump_until([&] {
            return dialogs.done() && frame->board_grid() &&
                   frame->board_grid()->IsDescendant(wxWindow::FindFocus());
        }));
        EXPECT_EQ(state.is_players_turn(), screen == Screen::players_turn);
    }

    // "Online Game." and the server's greeting.
    void connect() {
        voice.clear();
        open_online_menu();
        EXPECT_EQ(wait_heard(1), Lines{greeting});
    }

    // The box is answered with OK, the online screen still behind it; the main menu follows.
    void expect_lost_box() {
        dialogs.then([this](wxDialog* dialog) {
            const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            EXPECT_NE(box, nullptr);
            if (!box) return wxID_CANCEL;
            EXPECT_EQ((box->GetTitle() + "|" + box->GetMessage()).utf8_string(), lost_box);
            EXPECT_EQ(box->GetMessageDialogStyle() & (wxOK | wxYES_NO | wxCANCEL), wxOK);
            EXPECT_EQ(frame->menu_list(), nullptr) << "the main menu comes after OK";
            ++lost_boxes;
            return wxID_OK;
        });
        EXPECT_TRUE(pump_until([&] { return dialogs.done() && main_menu_focused(); }));
        EXPECT_EQ(lost_boxes, 1);
    }

    // No box and the main menu.
    void expect_quiet_main_menu() {
        EXPECT_TRUE(pump_until([&] { return main_menu_focused(); }));
        pump_for(1s);  // a box would fail the test as unexpected
        EXPECT_TRUE(main_menu_focused());
    }

    // "Online Game." reaches a fresh server.
    void expect_connects_again() {
        start_server();
        connect();
        EXPECT_TRUE(online_menu_focused());
    }

    std::unique_ptr<VorlanServer> real;
    std::optional<Friend> pal;
    int lost_boxes = 0;
};

class LostServerOn : public LostServer, public testing::WithParamInterface<Screen> {};

TEST_P(LostServerOn, TheBoxThenTheMainMenuThenOnlineAgain) {
    ASSERT_NO_FATAL_FAILURE(reach(GetParam()));
    kill_server();
    expect_lost_box();
    expect_connects_again();
}

std::string name_of(const testing::TestParamInfo<Screen>& info) {
    const char* names[] = {"OnlineMenu", "HostsWaitingScreen", "JoinersWaitingScreen",
                           "BoardOnPlayersTurn", "BoardOnFriendsTurn"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Screens, LostServerOn,
                         testing::Values(Screen::online_menu, Screen::host_waiting,
                                         Screen::joiner_waiting, Screen::players_turn,
                                         Screen::friends_turn),
                         name_of);

// The box waits for the dialog that is open: here the question of the quit key, answered
// No once the pump has read the end of the connection.
TEST_F(LostServer, TheBoxComesOnceTheOpenDialogHasClosed) {
    ASSERT_NO_FATAL_FAILURE(reach(Screen::players_turn));
    const auto link = std::dynamic_pointer_cast<ServerLink>(state.socket());
    ASSERT_NE(link, nullptr);
    bool read_the_end = false;
    wxTimer answer_no;
    answer_no.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        read_the_end = link->lost();
        press(WXK_ESCAPE);
    });
    dialogs.then([&](wxDialog* question) {
        EXPECT_EQ(question->GetTitle(), "Confirmation.");
        kill_server();
        answer_no.StartOnce(1500);
        return wxID_NONE;  // shown
    });
    press('q');
    ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    expect_lost_box();
    EXPECT_TRUE(read_the_end) << "the end was read while the question was open";
    expect_connects_again();
}

TEST_F(LostServer, TheFriendQuittingIsNoLoss) {
    ASSERT_NO_FATAL_FAILURE(reach(Screen::players_turn));
    voice.clear();
    pal->send("quit");
    EXPECT_EQ(pal->next_line(), "mainmenu");
    pal.reset();  // the friend's client closes its connection
    EXPECT_EQ(wait_heard(2), (Lines{"Your friend has quit.", "play:leave.ogg"}));
    pump_for(1s);  // a box would fail the test as unexpected
    EXPECT_NE(frame->board_grid(), nullptr);
}

// The server closing says so and sends "mainmenu" before it closes the connection.
TEST_F(LostServer, MainMenuThenTheServerClosingIsNoLoss) {
    ASSERT_NO_FATAL_FAILURE(reach(Screen::players_turn));
    voice.clear();
    real->signal(SIGTERM);
    EXPECT_EQ(wait_heard(1), Lines{"The game server is closing."});
    expect_quiet_main_menu();
    pal.reset();
    EXPECT_EQ(real->wait(), 0);
    expect_connects_again();
}

// The player's own q, then the end of the connection before the server's "mainmenu": the
// server is stopped, so that the end comes after the quit, whatever the timing.
class OwnQuitOn : public LostServer, public testing::WithParamInterface<Screen> {};

TEST_P(OwnQuitOn, ThenTheConnectionEndingIsNoLoss) {
    ASSERT_NO_FATAL_FAILURE(reach(GetParam()));
    real->signal(SIGSTOP);
    dialogs.then_close(wxID_YES);
    press('q');
    ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    pump_for(400ms);
    // The board is left at once; a waiting screen waits for the server.
    EXPECT_EQ(main_menu_focused(), GetParam() == Screen::players_turn);
    kill_server();
    expect_quiet_main_menu();
    expect_connects_again();
}

INSTANTIATE_TEST_SUITE_P(Screens, OwnQuitOn,
                         testing::Values(Screen::host_waiting, Screen::players_turn), name_of);

}  // namespace
}  // namespace vorlan::test
