// The built game speaks in the voice the player chose in their screen reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/game_steps.hpp"
#include "tests/support/common/files.hpp"

namespace vorlan::e2e {
namespace {

// Orca at rate 80, pitch 7 and gain 8 is speech-dispatcher's rate 62, pitch 50, volume 85.
TEST(ScreenReaderVoice, EveryTextIsSaidInTheVoiceOrcaSetsUp) {
    const test::TempDir data("vorlan-data");
    std::filesystem::create_directories(data.path() / "orca");
    test::write_file(data.path() / "orca" / "user-settings.conf", R"({
        "general": {"voices": {"default": {"rate": 80, "average-pitch": 7, "gain": 8}},
                    "profile": ["Default", "default"]},
        "profiles": {"default": {"profile": ["Default", "default"]}}})");
    GameOptions options;
    options.env = {"XDG_DATA_HOME=" + data.path().string()};
    GameProcess game(options);
    ASSERT_NO_THROW(start_english_as_white(game));
    const Spoken spoken = hear(game, {"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"}, 10);
    ASSERT_EQ(spoken.back(), "It is your turn.");

    const std::vector<std::string> voices = game.speech_server().voices();
    EXPECT_EQ(voices.size(), game.spoken().size());
    for (const std::string& voice : voices) EXPECT_EQ(voice, "62 50 85 en");
    EXPECT_EQ(close_game(game), 0) << game.output();
}

}  // namespace
}  // namespace vorlan::e2e
