// The stream checked against Python's own pickle module, the published format's reference.
#include <gtest/gtest.h>

#include <string>

#include "savegame/save_file.hpp"
#include "savegame/stream_writer.hpp"
#include "tests/savegame/games.hpp"
#include "tests/savegame/support.hpp"
#include "tests/support/common/temp_dir.hpp"
#include "tools/savegame-tool/json_value.hpp"

namespace vorlan::savegame {
namespace {

using test::quoted;
using test::TempDir;

// Each test hands work to a Python script in a temporary folder. The whole fixture is skipped when
// the build found no python3, so no test here fails for want of one.
class PickleCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::string(VORLAN_PYTHON3).empty()) {
            GTEST_SKIP() << "python3 was not found: the outside check with pickle is skipped";
        }
    }

    // The interpreter and script paths are quoted into one command line, the input is given to the
    // script, and it runs in dir_.
    test::RunResult python(const std::string& arguments, const std::string& input = "") {
        return test::run(
            quoted(VORLAN_PYTHON3) + " " + quoted(PICKLE_CHECK_SCRIPT) + " " + arguments, input,
            dir_);
    }

    TempDir dir_;
};

TEST_F(PickleCheck, PickleWritesTheSameBytesForTheGamesRecords) {
    for (const SavedGame& game : test::sample_games()) {
        // The script turns the game's JSON form into a pickle with Python's pickle module.
        const test::RunResult pickled = python("dumps", to_json(to_value(game)).dump());
        ASSERT_EQ(pickled.exit_code, 0) << pickled.err;
        const std::string ours = write_stream(to_value(game));
        // The sizes are compared first so that std::mismatch, which walks the length of ours,
        // cannot read past the end of pickled.out.
        ASSERT_EQ(pickled.out.size(), ours.size());
        EXPECT_TRUE(pickled.out == ours)
            << "first difference at byte "
            << std::mismatch(ours.begin(), ours.end(), pickled.out.begin()).first - ours.begin();
    }
}

TEST_F(PickleCheck, PickleLoadsWhatWeWrite) {
    for (const SavedGame& game : test::sample_games()) {
        save_game(dir_ / "game.vg", game);
        const test::RunResult loaded = python("loads " + quoted(dir_ / "game.vg"));
        ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
        // Parsing as ordered_json makes key order part of the comparison, so the record's order
        // must come back unchanged.
        EXPECT_EQ(nlohmann::ordered_json::parse(loaded.out), to_json(to_value(game)));
    }
}

}  // namespace
}  // namespace vorlan::savegame
