// A game that cannot open its audio device or its asset pack ends before any window.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/game_process.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

struct Refusal {
    const char* name;
    GameOptions options;
    const char* says;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedStart : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedStart, EndsWithOneLineAndNoWindow) {
    GameProcess game(GetParam().options);
    bool window_seen = false;
    fixture::eventually([&] {
        window_seen = window_seen || !game.windows().empty();
        return game.wait_for_exit(0ms).has_value() || window_seen;
    });
    EXPECT_FALSE(window_seen);
    EXPECT_EQ(game.wait_for_exit(), 1);
    const std::string output = game.output();
    EXPECT_EQ(output.rfind(std::string("vorlan: ") + GetParam().says, 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_TRUE(game.spoken().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Game, RefusedStart,
    ::testing::Values(Refusal{"NoPack", {.with_pack = false}, "Cannot open the asset pack "},
                      Refusal{"NoAudioDevice",
                              {.audio_driver = "no-such-driver"},
                              "Cannot start the audio system: "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlan::e2e
