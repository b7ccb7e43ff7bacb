// The speech server crashing in the middle of a game on the built game: the game goes
// silent, keeps answering its keys, and is heard again once the server is back.
#include <gtest/gtest.h>

#include "tests/e2e/game_steps.hpp"

namespace vorlan::e2e {
namespace {

TEST(SpeechOutage, TheGameGoesOnSilentlyAndIsHeardOnceTheServerIsBack) {
    GameProcess game;
    ASSERT_NO_THROW(start_english_as_white(game));

    game.speech_server().kill();
    // Unheard: the cursor goes from A1 to C3, the man there is selected, the cursor goes on
    // to D4.
    press_keys({"Up", "Up", "Right", "Right", "m", "Up", "Right"});
    game.speech_server().start();
    EXPECT_EQ(hear(game, {"m"}, 3),
              (Spoken{"soldier moved from C3 to D4", "Opponent moves soldier from F6 to E5.",
                      "It is your turn."}));
    // What could not be said while the server was gone is dropped, not said late.
    EXPECT_EQ(game.spoken().size(), 4u);

    EXPECT_EQ(close_game(game), 0) << game.output();
    EXPECT_EQ(game.output(), "");
}

}  // namespace
}  // namespace vorlan::e2e
