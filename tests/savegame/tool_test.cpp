// The contract of tools/savegame-tool: read prints a saved game as one line of JSON, write
// saves one from JSON; failures go to standard error with exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "savegame/stream_writer.hpp"
#include "tests/savegame/games.hpp"
#include "tests/savegame/support.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"
#include "tools/savegame-tool/json_value.hpp"

namespace vorlan::savegame {
namespace {

using test::quoted;

class SavegameTool : public ::testing::Test {
  protected:
    test::RunResult tool(const std::string& arguments, const std::string& input = "") {
        return test::run(quoted(SAVEGAME_TOOL) + " " + arguments, input, dir_);
    }
    std::filesystem::path file(const char* name) const { return dir_ / name; }

    fixture::TempDir dir_;
};

constexpr const char* new_english_game_json =
    R"([{"size":8,"men_move_backward":false,"men_capture_backward":false,"flying_kings":false,)"
    R"("max_capture":false,"promotion_ends":true},)"
    R"([[".","b",".","b",".","b",".","b"],["b",".","b",".","b",".","b","."],)"
    R"([".","b",".","b",".","b",".","b"],[".",".",".",".",".",".",".","."],)"
    R"([".",".",".",".",".",".",".","."],["w",".","w",".","w",".","w","."],)"
    R"([".","w",".","w",".","w",".","w"],["w",".","w",".","w",".","w","."]],)"
    R"([0,0],true,[],true])";

TEST_F(SavegameTool, WritesAndReadsTheNewEnglishGame) {
    const auto written = tool("write " + quoted(file("game.vg")), new_english_game_json);
    ASSERT_EQ(written.exit_code, 0) << written.err;
    EXPECT_EQ(fixture::read_file(file("game.vg")),
              write_stream(to_value(test::new_english_game())));

    const auto read = tool("read " + quoted(file("game.vg")));
    EXPECT_EQ(read.exit_code, 0) << read.err;
    EXPECT_EQ(read.out, std::string(new_english_game_json) + "\n");
    EXPECT_EQ(read.err, "");
}

TEST_F(SavegameTool, RoundTripsEveryKindOfValue) {
    const std::string json = to_json(to_value(test::game_in_play())).dump();
    ASSERT_EQ(tool("write " + quoted(file("game.vg")), json).exit_code, 0);
    const auto read = tool("read " + quoted(file("game.vg")));
    EXPECT_EQ(read.exit_code, 0) << read.err;
    EXPECT_EQ(read.out, json + "\n");
}

TEST_F(SavegameTool, ReadFailuresExitWithOne) {
    fixture::write_file(file("opcode.vg"), test::from_hex("80 04 4E 2E"));
    fixture::write_file(file("short.vg"), write_stream(List{1, 2, 3, 4, 5}));
    for (const char* name : {"opcode.vg", "short.vg", "missing.vg"}) {
        const auto read = tool("read " + quoted(file(name)));
        EXPECT_EQ(read.exit_code, 1) << name;
        EXPECT_EQ(read.out, "") << name;
        EXPECT_NE(read.err.find("savegame-tool: "), std::string::npos) << name;
    }
}

TEST_F(SavegameTool, WriteRefusesWhatIsNoSavedGame) {
    const std::string game = new_english_game_json;
    auto with_scores = [&](const std::string& scores) {
        std::string json = game;
        return json.replace(json.find("[0,0]"), 5, scores);
    };
    const std::string refused[] = {
        "",
        "[1,",
        game + " []",
        with_scores("[0,1.5]"),
        with_scores("[0,9223372036854775808]"),
        with_scores("[0,100000000000000000000]"),
        with_scores("[0,2147483648]"),
        with_scores("[0,null]"),
        with_scores("[0,[[[1]]]]"),
        with_scores("[0,0,0]"),
        "[1,2,3,4,5]",
    };
    for (const std::string& json : refused) {
        const auto written = tool("write " + quoted(file("game.vg")), json);
        EXPECT_EQ(written.exit_code, 1) << json;
        EXPECT_NE(written.err.find("savegame-tool: "), std::string::npos) << json;
        EXPECT_FALSE(std::filesystem::exists(file("game.vg"))) << json;
    }
}

TEST_F(SavegameTool, ExplainsItsUsage) {
    const auto result = tool("");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace vorlan::savegame
