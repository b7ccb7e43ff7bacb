// A whole offline game as a player who only listens plays it, on the built game.
#include <gtest/gtest.h>

#include "tests/e2e/game_steps.hpp"

namespace vorlan::e2e {
namespace {

// The computer plays the first of its best moves, so its replies are always the same.
TEST(OfflineGame, PlayedFromTheKeyboard) {
    GameProcess game;
    ASSERT_NO_THROW(start_english_as_white(game));
    EXPECT_EQ(
        hear(game, {"Up", "Up", "Right", "Right", "m"}, 5),
        (Spoken{"A2", "White soldier", "B3", "White soldier", "white soldier selected for move."}));
    EXPECT_EQ(hear(game, {"Up", "Right", "m"}, 5),
              (Spoken{"C4", "D4", "soldier moved from C3 to D4",
                      "Opponent moves soldier from F6 to E5.", "It is your turn."}));
    EXPECT_EQ(hear(game, {"l"}, 1), Spoken{"Opponent moves soldier from F6 to E5."});

    // The man that came to E5 must be taken.
    EXPECT_EQ(hear(game, {"m", "Up", "Right", "Up", "Right"}, 5),
              (Spoken{"white soldier selected for capture.", "D5", "Black soldier", "E6", "F6"}));
    const Spoken capture = hear(game, {"m"}, 4);
    ASSERT_EQ(capture.size(), 4u);
    EXPECT_EQ(capture[0], "white captures soldier at E5 by moving D4 to F6");
    EXPECT_EQ(capture[1], "soldier captured.");
    EXPECT_TRUE(capture[2].starts_with("Opponent captures soldier at F6 by moving ")) << capture[2];
    EXPECT_EQ(capture[3], "It is your turn.");
    EXPECT_EQ(hear(game, {"l"}, 1), Spoken{capture[2]});
    EXPECT_EQ(hear(game, {"d"}, 1), Spoken{"White: 1 points, Black: 1 points."});

    EXPECT_EQ(close_game(game), 0) << game.output();
    EXPECT_EQ(game.output(), "");
}

// A player who reads the screen with magnification: after a move and the reply, with the
// cursor back where it started, the board on the screen is not the one it started with.
TEST(OfflineGame, TheWindowShowsThePositionPlayed) {
    GameProcess game;
    ASSERT_NO_THROW(start_english_as_white(game));
    const auto frame = game.wait_for_window(frame_title);
    ASSERT_TRUE(frame.has_value());
    notice_new_window();  // painted
    const std::vector<unsigned char> before = window_pixels(frame->id);
    ASSERT_FALSE(before.empty());

    EXPECT_EQ(hear(game, {"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"}, 10).back(),
              "It is your turn.");
    EXPECT_EQ(hear(game, {"Down", "Left", "Down", "Left", "Down", "Left"}, 6),
              (Spoken{"D3", "C3", "C2", "White soldier", "B1", "White soldier"}));
    notice_new_window();
    EXPECT_TRUE(window_pixels(frame->id) != before) << "the window looks as it did at the start";

    EXPECT_EQ(close_game(game), 0) << game.output();
}

}  // namespace
}  // namespace vorlan::e2e
