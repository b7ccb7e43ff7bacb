// Keys on the board cut off what the built game is still saying, as the player's screen
// reader would, on a speech server that takes 0.6 s a text. "Heard" here is a text spoken to
// its end; one cut off is begun but not heard whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/game_steps.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

const std::string computer_move = "Opponent moves soldier from F6 to E5.";

class SpeechCutInTheGame : public ::testing::Test {
  protected:
    // Waits until `text` is the last text heard whole, and returns those heard whole since
    // `from` of them.
    Spoken heard_up_to(const std::string& text, std::size_t from) {
        test::eventually(
            [&] {
                const Spoken whole = server().whole_lines();
                return !whole.empty() && whole.back() == text;
            },
            10s);
        const Spoken whole = server().whole_lines();
        return {whole.begin() + static_cast<std::ptrdiff_t>(std::min(from, whole.size())),
                whole.end()};
    }
    test::SpeechServer& server() { return game.speech_server(); }

    GameProcess game{{.speech_time = 600ms}};
};

TEST_F(SpeechCutInTheGame, QuickKeysAreHeardAtTheirLastSquareAndLSaysTheMoveTheyCut) {
    ASSERT_NO_THROW(start_english_as_white(game));
    ASSERT_EQ(heard_up_to("White soldier", 0), Spoken{"White soldier"});

    press_keys({"Up", "Up", "Up", "Up", "Up"});
    const Spoken squares = heard_up_to("A6", 1);
    EXPECT_LE(squares.size(), 3u) << ::testing::PrintToString(squares);
    EXPECT_EQ(squares.back(), "A6");

    // From A6 to C3, where the man is selected, and on to D4, where it moves.
    std::size_t before = server().whole_lines().size();
    press_keys({"Down", "Down", "Down", "Right", "Right", "m", "Up", "Right", "m"});
    EXPECT_EQ(heard_up_to("soldier moved from C3 to D4", before).back(),
              "soldier moved from C3 to D4");
    ASSERT_TRUE(test::eventually([&] { return server().lines().back() == computer_move; }, 10s));

    // Left, while the computer's move is being said, cuts it and "It is your turn." after it.
    before = server().whole_lines().size();
    press_keys({"Left"});
    EXPECT_EQ(heard_up_to("C4", before), Spoken{"C4"});
    press_keys({"l"});
    EXPECT_EQ(heard_up_to(computer_move, before), (Spoken{"C4", computer_move}));
    const Spoken begun = server().lines();
    EXPECT_EQ(std::count(begun.begin(), begun.end(), computer_move), 2);
    EXPECT_EQ(std::count(begun.begin(), begun.end(), "It is your turn."), 0);

    EXPECT_EQ(close_game(game), 0) << game.output();
    EXPECT_EQ(game.output(), "");
}

}  // namespace
}  // namespace vorlan::e2e
