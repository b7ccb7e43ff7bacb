// The built game on a braille display: a real brltty on its Virtual driver, driving a
// 20-cell test display, with xbrlapi telling it which window has the focus, as a desktop
// starts it for every X session.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "tests/e2e/game_steps.hpp"
#include "tests/support/braille/brltty.hpp"
#include "tests/support/server/loopback_port.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

constexpr std::size_t cells = 20;
// The X session's place among the terminals, which xbrlapi and the game both put first in
// the path of the window that has the focus.
const std::string window_path = "WINDOWPATH=7";

// What a display of `cells` cells shows first of `text`: the game's texts are ASCII.
std::string first_window(const std::string& text) {
    std::string window = text.substr(0, cells);
    window.erase(window.find_last_not_of(' ') + 1);
    return window;
}

class BrailleInTheGame : public ::testing::Test {
  protected:
    GameOptions braille_options() const {
        GameOptions options;
        options.env = brltty.client_env();
        options.env.push_back(window_path);
        return options;
    }

    // From the main menu to the start of an English game as white, the board's window given
    // the focus back after the start message, as a window manager gives it.
    void start() {
        start_english_as_white(game);
        focus_game();
        ASSERT_TRUE(display.wait_for("White soldier"));
    }

    void focus_game() {
        const auto frame = game.wait_for_window(frame_title);
        ASSERT_TRUE(frame.has_value());
        focus_window(frame->id);
    }

    // What the display shows from its window now to the end of the text, panning with its
    // own key until the window no longer changes.
    std::string read_to_end() {
        std::string read;
        std::string window = display.showing();
        for (int pans = 0; pans < 20; ++pans) {
            const std::size_t from = display.count();
            if (!display.press("FWINRT") ||
                !test::eventually([&] { return display.count() > from; }, 400ms))
                break;
            read += window + std::string(cells - window.size(), ' ');
            window = display.showing();
        }
        return read + window;
    }

    // Presses `key` on the test display and waits until it shows `window`.
    bool pan(const std::string& key, const std::string& window) {
        const std::size_t from = display.count();
        return display.press(key) && display.wait_for(window, from);
    }

    test::TempDir logs{"vorlan-braille"};
    test::BrailleDisplay display{cells};
    test::Brltty brltty{display};
    test::ChildProcess xbrlapi{{"xbrlapi", "-n", "-b", brltty.host(), "-a", "none"},
                               {.env = {window_path}, .log = logs.path() / "xbrlapi.log"}};
    GameProcess game{braille_options()};
};

// Each key's texts are on the display, read to their end with the pan key; the computer's
// move and the turn that follows it are read as one.
TEST_F(BrailleInTheGame, EveryTextOfTheOpeningIsShown) {
    ASSERT_NO_THROW(start());
    EXPECT_EQ(read_to_end(), "White soldier");
    struct Step {
        std::string key;  // none: the computer's reply
        std::string read;
    };
    const std::vector<Step> opening = {
        {"Up", "A2"},
        {"Up", "White soldier"},
        {"Right", "B3"},
        {"Right", "White soldier"},
        {"m", "white soldier selected for move."},
        {"Up", "C4"},
        {"Right", "D4"},
        {"m", "soldier moved from C3 to D4"},
        {"", "Opponent moves soldier from F6 to E5. It is your turn."},
    };
    for (const Step& step : opening) {
        SCOPED_TRACE(step.key + ": " + step.read);
        const std::size_t from = display.count();
        if (!step.key.empty()) press_keys({step.key});
        ASSERT_TRUE(display.wait_for(first_window(step.read), from, 10s))
            << ::testing::PrintToString(display.shown());
        // The computer answers two seconds after the move, before it could be panned.
        if (step.key != "m" || step.read.size() <= cells) {
            EXPECT_EQ(read_to_end(), step.read);
        }
    }
    EXPECT_EQ(close_game(game), 0) << game.output();
}

TEST_F(BrailleInTheGame, TheDisplaysPanKeysReadALongTextToItsEnd) {
    ASSERT_NO_THROW(start());
    ASSERT_EQ(hear(game, {"d"}, 1), Spoken{"White: 0 points, Black: 0 points."});
    ASSERT_TRUE(display.wait_for("White: 0 points, Bla"))
        << ::testing::PrintToString(display.shown());
    EXPECT_TRUE(pan("FWINRT", "ck: 0 points."));
    EXPECT_TRUE(pan("FWINLT", "White: 0 points, Bla"));
    EXPECT_TRUE(pan("FWINRT", "ck: 0 points."));

    // The next text is shown from its start.
    const Spoken turn = hear(game, {"t"}, 1);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_TRUE(display.wait_for(first_window(turn[0]), 0, 5s));
    EXPECT_EQ(close_game(game), 0) << game.output();
}

// The desktop gives the display to the window that has the focus: the game's texts said
// meanwhile stay off it, and its last text comes back with the focus.
TEST_F(BrailleInTheGame, AnotherWindowFocusedKeepsTheDisplay) {
    ASSERT_NO_THROW(start());
    hear(game, {"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"}, 8);
    const std::size_t from = display.count();
    const OtherWindow other("Another window");
    notice_new_window();  // xbrlapi watches a window from its creation on
    focus_window(other.id());
    ASSERT_TRUE(display.wait_for("Another window", from, 1500ms)) << "xbrlapi took the focus";
    // The computer answers two seconds after the move.
    const Spoken spoken = game.wait_for_spoken(11);
    ASSERT_EQ(spoken.back(), "It is your turn.");
    std::this_thread::sleep_for(500ms);
    const Spoken shown = display.shown();
    const Spoken meanwhile(shown.begin() + static_cast<std::ptrdiff_t>(from), shown.end());
    for (const std::string& text : {spoken[9], spoken[10]})
        EXPECT_EQ(std::count(meanwhile.begin(), meanwhile.end(), first_window(text)), 0)
            << text
            << " shown while another window had the focus: " << ::testing::PrintToString(meanwhile);

    focus_game();
    EXPECT_TRUE(display.wait_for(first_window(spoken[9]), from));
    EXPECT_EQ(close_game(game), 0) << game.output();
}

TEST_F(BrailleInTheGame, BrlttyStartedAgainShowsTheNextText) {
    ASSERT_NO_THROW(start());
    brltty.kill();
    EXPECT_EQ(hear(game, {"d"}, 1), Spoken{"White: 0 points, Black: 0 points."});
    brltty.start();
    // xbrlapi, whose connection went too, is started again as the desktop would.
    xbrlapi.stop();
    test::ChildProcess focus({"xbrlapi", "-n", "-b", brltty.host(), "-a", "none"},
                             {.env = {window_path}, .log = logs.path() / "xbrlapi-2.log"});
    focus_game();
    std::this_thread::sleep_for(1500ms);  // the game connects again within a second

    const std::size_t from = display.count();
    const Spoken turn = hear(game, {"t"}, 1);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_TRUE(display.wait_for(first_window(turn[0]), from));
    EXPECT_EQ(close_game(game), 0) << game.output();
}

// A BrlAPI port that takes connections and never answers: the game starts, speaks and ends
// as without one.
TEST(BrailleUnanswered, APortThatNeverAnswersFreezesNothing) {
    const test::LoopbackPort silent(true);
    GameOptions options;
    options.env = {"BRLAPI_HOST=127.0.0.1:" + std::to_string(silent.port - 4101),
                   "BRLAPI_AUTH=none", window_path};
    GameProcess game(options);
    ASSERT_NO_THROW(start_english_as_white(game));
    EXPECT_EQ(hear(game, {"Up", "Up", "d"}, 3),
              (Spoken{"A2", "White soldier", "White: 0 points, Black: 0 points."}));
    EXPECT_EQ(close_game(game), 0) << game.output();
}

}  // namespace
}  // namespace vorlan::e2e
