// The computer's turn in the window: started when the player's move is done or when the
// computer plays white, stopped by q and by closing the window, and its game endings.
#include <wx/app.h>
#include <wx/dataview.h>

#include <condition_variable>
#include <thread>

#include "tests/ui/frame_fixture.hpp"
#include "tests/ui/held_clock.hpp"

namespace vorlan::test {
namespace {

using Heard = std::vector<std::string>;

class ComputerTurn : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->use_turn_clock(clock);
    }

    bool heard_last(const std::string& text) {
        return pump_until([&] {
            const Heard all = voice.heard();
            return !all.empty() && all.back() == text;
        });
    }
    // Selects the white man on `from` and presses the move key on `to`.
    void play_move(Square from, Square to) {
        put_cursor(from);
        ASSERT_EQ(hear('m').size(), 1u);  // selected
        put_cursor(to);
        press('m');
    }
    void expect_main_menu() {
        ASSERT_TRUE(pump_until(
            [&] { return frame->menu_list() && wxWindow::FindFocus() == frame->menu_list(); }));
    }
    // Whatever is heard from now on, within a while.
    Heard heard_afterwards() {
        const std::size_t before = voice.count();
        pump_for(300ms);
        return voice.heard_since(before);
    }

    HeldClock clock;
};

// "Opponent moves soldier from B6 to A5." and the like.
bool is_opponent_move(const std::string& text) {
    return text.size() == 37 && text.starts_with("Opponent moves soldier from ") &&
           text.substr(30, 4) == " to " && text.ends_with(".");
}

TEST_F(ComputerTurn, ComputerPlayingWhiteMovesOnceTheStartMessageIsClosed) {
    std::size_t heard_at_message = 1;
    std::vector<DialogScript::Key> enter{{WXK_RETURN}};
    dialogs.then_keys(enter).then_keys(enter).then([&](wxDialog*) {
        heard_at_message = voice.count();
        return wxID_OK;
    });
    press(WXK_RETURN);
    ASSERT_TRUE(heard_last("It is your turn."));
    EXPECT_EQ(heard_at_message, 0u);
    const Heard heard = voice.heard();
    ASSERT_EQ(heard.size(), 4u) << ::testing::PrintToString(heard);
    EXPECT_EQ(heard[0], "Black soldier");
    EXPECT_TRUE(is_opponent_move(heard[1])) << heard[1];
    EXPECT_EQ(heard[2], "play:tap.ogg");
    EXPECT_EQ(cursor(), (Square{0, 7}));
    EXPECT_EQ(state.lastmove(), (Heard{heard[1]}));
    EXPECT_EQ(state.move_stack(), (Heard{heard[1]}));
    EXPECT_TRUE(state.is_players_turn());
    EXPECT_EQ(clock.pauses(), 1);
}

TEST_F(ComputerTurn, ComputerRepliesToThePlayersMove) {
    start_game(1, 0);
    play_move({5, 2}, {4, 3});
    ASSERT_TRUE(heard_last("It is your turn."));
    const Heard heard = voice.heard();
    ASSERT_EQ(heard.size(), 5u) << ::testing::PrintToString(heard);
    EXPECT_EQ(heard[0], "soldier moved from C3 to D4");
    EXPECT_EQ(heard[1], "play:tap.ogg");
    EXPECT_TRUE(is_opponent_move(heard[2])) << heard[2];
    EXPECT_EQ(heard[3], "play:tap.ogg");
    EXPECT_EQ(hear('l'), Heard{heard[2]});
    EXPECT_EQ(hear('t'), Heard{"It is your turn."});
}

TEST_F(ComputerTurn, LeavingWhileTheComputerThinksSilencesIt) {
    start_game(1, 0);
    clock.hold();
    play_move({5, 2}, {4, 3});
    ASSERT_TRUE(pump_until([&] { return clock.pauses() == 1; }));
    dialogs.then_close(wxID_YES);
    press('q');
    expect_main_menu();
    clock.release();
    EXPECT_EQ(heard_afterwards(), Heard{});
    EXPECT_EQ(state.cell(4, 3), 'w');
    EXPECT_EQ(state.move_stack(), Heard{"soldier moved from C3 to D4"});
    EXPECT_FALSE(state.is_players_turn());
}

TEST_F(ComputerTurn, ClosingTheWindowWhileTheComputerThinksEndsCleanly) {
    start_game(1, 0);
    clock.hold();
    play_move({5, 2}, {4, 3});
    ASSERT_TRUE(pump_until([&] { return clock.pauses() == 1; }));
    frame->Close();
    ASSERT_TRUE(pump_until([&] { return !alive; }));
    clock.release();
    EXPECT_EQ(heard_afterwards(), Heard{});
    EXPECT_EQ(state.move_stack(), Heard{"soldier moved from C3 to D4"});
}

struct Ending {
    const char* name;
    Board board;
    Square from, to;
    Heard heard;  // from the player's move on
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class GameEnding : public ComputerTurn, public ::testing::WithParamInterface<Ending> {};

TEST_P(GameEnding, EndsOnTheMainMenu) {
    start_game(1, 0);
    set_position(GetParam().board, GetParam().from);
    play_move(GetParam().from, GetParam().to);
    expect_main_menu();
    EXPECT_EQ(voice.heard(), GetParam().heard);
    EXPECT_EQ(heard_afterwards(), Heard{});
}

// A turn that would end the game, abandoned with q while the computer thinks: the main
// menu then hears nothing of it and stays as it is.
TEST_P(GameEnding, NeverComesOnceTheBoardIsLeft) {
    start_game(1, 0);
    set_position(GetParam().board, GetParam().from);
    clock.hold();
    play_move(GetParam().from, GetParam().to);
    ASSERT_TRUE(pump_until([&] { return clock.pauses() == 1; }));
    dialogs.then_close(wxID_YES);
    press('q');
    expect_main_menu();
    wxDataViewListCtrl* const menu = frame->menu_list();
    clock.release();
    EXPECT_EQ(heard_afterwards(), Heard{});
    EXPECT_EQ(frame->menu_list(), menu);
    EXPECT_EQ(wxWindow::FindFocus(), static_cast<wxWindow*>(menu));
    EXPECT_EQ(state.turn(), Turn::black);  // neither handed back nor ended
}

INSTANTIATE_TEST_SUITE_P(
    Offline, GameEnding,
    ::testing::Values(
        Ending{"ComputerWithoutMove",
               {"........", "........", "........", "........", "........", "..b.....", ".w......",
                "........"},
               {6, 1},
               {4, 3},
               {"white captures soldier at C3 by moving B2 to D4", "soldier captured.",
                "play:capture.ogg", "Opponent has no legal moves. You win.", "play:win.ogg"}},
        Ending{"PlayerWithoutMove",
               {"........", "........", "........", "........", "........", "..b.....", "........",
                "w......."},
               {7, 0},
               {6, 1},
               {"soldier moved from A1 to B2", "play:tap.ogg",
                "Opponent captures soldier at B2 by moving C3 to A1.", "play:capture2.ogg",
                "Opponent promotes at A1.",
                "You have no more valid moves to play! The game is over.", "play:lose.ogg"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The computer ends the game while the quit question is open: the ending is carried out
// either while the question waits or once it has been answered, and the main menu is shown
// once either way.
class EndingWhileQuitIsAsked : public ComputerTurn, public ::testing::WithParamInterface<bool> {};

TEST_P(EndingWhileQuitIsAsked, ShowsTheMainMenuOnce) {
    const bool ending_first = GetParam();
    start_game(1, 0);
    set_position({"........", "........", "........", "........", "........", "..b.....",
                  "........", "w......."},
                 {7, 0});
    clock.hold();
    play_move({7, 0}, {6, 1});
    ASSERT_TRUE(pump_until([&] { return clock.pauses() == 1; }));
    wxDataViewListCtrl* menu = nullptr;
    dialogs.then([&](wxDialog*) {
        // Queued before the ending, so it notes the main menu that q shows.
        if (!ending_first) wxTheApp->CallAfter([&] { menu = frame->menu_list(); });
        clock.release();
        // No events run here until the turn has queued its ending.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (voice.heard().back() != "play:lose.ogg" &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(50ms);
        if (ending_first) {
            pump_until([&] { return frame->menu_list() != nullptr; });
            menu = frame->menu_list();
        }
        return wxID_YES;
    });
    press('q');
    expect_main_menu();
    pump_for(300ms);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(frame->menu_list(), menu) << "the main menu was shown again";
}

INSTANTIATE_TEST_SUITE_P(Offline, EndingWhileQuitIsAsked, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "BeforeTheAnswer" : "AfterTheAnswer");
});

}  // namespace
}  // namespace vorlan::test
