// A game that cannot open its audio device, its asset pack or the display ends before any
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/game_process.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/speech/poll.hpp"
#include "vorlan/settings.hpp"

namespace vorlan::e2e {
namespace {

struct Refusal {
    const char* name;
    GameOptions options;
    const char* says;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

void expect_refused(const Refusal& refusal) {
    GameProcess game(refusal.options);
    bool window_seen = false;
    test::eventually([&] {
        window_seen = window_seen || !game.windows().empty();
        return game.wait_for_exit(0ms).has_value() || window_seen;
    });
    EXPECT_FALSE(window_seen);
    EXPECT_EQ(game.wait_for_exit(), 1);
    const std::string output = game.output();
    EXPECT_EQ(output.rfind(std::string("vorlan: ") + refusal.says, 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_TRUE(game.spoken().empty());
}

class RefusedStart : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedStart, EndsWithOneLineAndNoWindow) { expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Game, RefusedStart,
    ::testing::Values(Refusal{"NoPack", {.with_pack = false}, "Cannot open the asset pack "},
                      Refusal{"NoAudioDevice",
                              {.audio_driver = "no-such-driver"},
                              "Cannot start the audio system: "},
                      Refusal{"NoDisplay", {.display = ":99999"}, "Cannot open the display."}),
    [](const auto& info) { return std::string(info.param.name); });

// The built pack, its header put inside a member nested 100,000 deep and followed by
// another, which the parsed header would copy recursively as it grows.
TEST(RefusedStartOnPack, HeaderNestedTooDeep) {
    test::TempDir folder("vorlan-deep-header");
    pack::test::PackFile file = pack::test::PackFile::read(built_pack());
    file.header = "{\"x\":" + std::string(100'000, '[') + std::string(100'000, ']') + "," +
                  file.header.substr(1);
    file.write(folder / "deep.dat");
    const std::string says =
        "Cannot open the asset pack " + std::string(settings::pack_file) + ": Invalid header JSON.";
    expect_refused({"DeepHeader", {.pack = folder / "deep.dat"}, says.c_str()});
}

}  // namespace
}  // namespace vorlan::e2e
