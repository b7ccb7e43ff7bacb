// The speech server crashing in the middle of a game on the built game: the game goes on
// silently while the server cannot be started, and its speech library starts it again, as
// it started the user's server in the first place; nobody restarts it by hand.
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/game_steps.hpp"
#include "ui/platform/speech_output.hpp"

namespace vorlan::e2e {
namespace {

// Longer than the game leaves between two attempts to reach the server.
constexpr auto past_reconnect_interval = platform::SpeechOutput::reconnect_interval + 500ms;

TEST(SpeechOutage, TheGameGoesOnSilentlyAndItsSpeechLibraryStartsTheServerAgain) {
    GameProcess game;
    ASSERT_NO_THROW(start_english_as_white(game));
    test::SpeechServer& server = game.speech_server();

    server.refuse_spawning(true);
    server.kill();
    // Unheard: the cursor goes from A1 to C3, the man there is selected, the cursor goes on
    // to D4.
    press_keys({"Up", "Up", "Right", "Right", "m", "Up", "Right"});
    std::this_thread::sleep_for(past_reconnect_interval);
    server.refuse_spawning(false);
    std::this_thread::sleep_for(past_reconnect_interval);
    EXPECT_EQ(hear(game, {"m"}, 3),
              (Spoken{"soldier moved from C3 to D4", "Opponent moves soldier from F6 to E5.",
                      "It is your turn."}));
    // What could not be said while the server was gone is dropped, not said late.
    EXPECT_EQ(game.spoken().size(), 4u);
    EXPECT_FALSE(server.spawn_requests().empty());

    EXPECT_EQ(close_game(game), 0) << game.output();
    EXPECT_EQ(game.output(), "");
}

}  // namespace
}  // namespace vorlan::e2e
