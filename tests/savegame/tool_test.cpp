// The contract of tools/savegame-tool: read prints a saved game as one line of JSON, write
// saves one from JSON; failures go to standard error with exit code 1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "savegame/stream_reader.hpp"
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
    test::RunResult tool(const std::string& arguments, const std::string& input = "",
                         const std::string& prefix = "") {
        return test::run(prefix + quoted(SAVEGAME_TOOL) + " " + arguments, input, dir_);
    }
    std::filesystem::path file(const char* name) const { return dir_ / name; }

    test::TempDir dir_;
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
    EXPECT_EQ(test::read_file(file("game.vg")), write_stream(to_value(test::new_english_game())));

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
    test::write_file(file("opcode.vg"), test::from_hex("80 04 4E 2E"));
    test::write_file(file("short.vg"), write_stream(List{1, 2, 3, 4, 5}));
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

// The record check passes a list of more than six values; the list is written whole.
TEST_F(SavegameTool, WritesTheRecordItWasGivenWhole) {
    const std::string game = new_english_game_json;
    const std::string eight_values =
        game.substr(0, game.size() - 1) + R"(,{"more":[1,"two"]},"and more"])";
    const auto written = tool("write " + quoted(file("game.vg")), eight_values);
    ASSERT_EQ(written.exit_code, 0) << written.err;
    const Value stored = read_stream(test::read_file(file("game.vg")));
    EXPECT_EQ(stored, value_from_json(nlohmann::ordered_json::parse(eight_values)));
    EXPECT_EQ(stored.get_if<List>()->size(), 8u);
    // Read prints the record, which is the first six values.
    EXPECT_EQ(tool("read " + quoted(file("game.vg"))).out, game + "\n");
}

// A key given twice in one object keeps its first place and takes its last value.
TEST_F(SavegameTool, KeysGivenTwiceKeepTheirFirstPlace) {
    const std::string game = new_english_game_json;
    const std::string json =
        game.substr(0, game.size() - 1) + R"(,{"a":1,"b":[2],"a":{"c":3},"b":4,"d":5,"a":6}])";
    const auto written = tool("write " + quoted(file("game.vg")), json);
    ASSERT_EQ(written.exit_code, 0) << written.err;
    const Value stored = read_stream(test::read_file(file("game.vg")));
    EXPECT_EQ(stored.get_if<List>()->back(), (Value(Dict{{"a", 6}, {"b", 4}, {"d", 5}})));
}

std::string nested_arrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

std::string nested_objects(int depth) {
    std::string json;
    for (int i = 0; i < depth; ++i) json += R"({"a":)";
    return json + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

// Nesting is bounded while the JSON is read: text nested 100,000 deep is refused in one
// line, as is a fourth level, which no stream holds.
TEST_F(SavegameTool, WriteRefusesDeepNesting) {
    const std::string game = new_english_game_json;
    const std::string refused[] = {
        nested_arrays(100'000),
        game.substr(0, game.size() - 1) + "," + nested_objects(100'000) + R"(,{"b":1}])",
        game.substr(0, game.size() - 1) + "," + nested_arrays(3) + "]",
    };
    for (const std::string& json : refused) {
        const auto written = tool("write " + quoted(file("game.vg")), json);
        EXPECT_EQ(written.exit_code, 1) << json.substr(0, 40);
        EXPECT_EQ(written.err, "savegame-tool: arrays and objects nest deeper than three\n");
        EXPECT_FALSE(std::filesystem::exists(file("game.vg")));
    }
}

// No saved game holds more values than the stream reader has room for: JSON with one more
// is refused as it is parsed, before its values fill memory.
TEST_F(SavegameTool, WriteRefusesMoreValuesThanAnySavedGame) {
    const std::string game = new_english_game_json;
    // The list and its zeros are one value more than the bound.
    const std::string zeros = "[0" + test::repeated(",0", max_json_values - 1) + "]";
    const std::string refused[] = {
        zeros,
        game.substr(0, game.size() - 1) + "," + zeros + "]",
    };
    for (const std::string& json : refused) {
        const auto written = tool("write " + quoted(file("game.vg")), json);
        EXPECT_EQ(written.exit_code, 1);
        EXPECT_EQ(written.err, "savegame-tool: more than " + std::to_string(max_json_values) +
                                   " values, more than any saved game holds\n");
        EXPECT_FALSE(std::filesystem::exists(file("game.vg")));
    }
}

// The largest saved games that the reader takes are written back from their JSON as read.
TEST_F(SavegameTool, WritesBackTheLargestGamesItReads) {
    for (const test::HostileFile& hostile : test::hostile_files()) {
        if (!hostile.readable) continue;
        SCOPED_TRACE(hostile.name);
        test::write_file(file("game.vg"), hostile.stream());
        const auto read = tool("read " + quoted(file("game.vg")));
        ASSERT_EQ(read.exit_code, 0) << read.err;
        const auto written = tool("write " + quoted(file("copy.vg")), read.out);
        EXPECT_EQ(written.exit_code, 0) << written.err;
        EXPECT_EQ(tool("read " + quoted(file("copy.vg"))).out, read.out);
    }
}

// Standard input is read no further than any saved game's JSON can reach.
TEST_F(SavegameTool, WriteRefusesEndlessInput) {
    const auto written =
        tool("write " + quoted(file("game.vg")), "", R"(sh -c 'yes | "$0" "$@"' )");
    EXPECT_EQ(written.exit_code, 1);
    EXPECT_EQ(written.err,
              "savegame-tool: the input is longer than 128 MiB, more than any saved game\n");
    EXPECT_FALSE(std::filesystem::exists(file("game.vg")));
}

TEST_F(SavegameTool, ReadRefusesAFifoWithoutWaiting) {
    ASSERT_EQ(::mkfifo(file("fifo.vg").c_str(), 0600), 0);
    // timeout ends a wait for a writer, with its own exit code.
    const auto read = tool("read " + quoted(file("fifo.vg")), "", "timeout 10 ");
    EXPECT_EQ(read.exit_code, 1);
    EXPECT_NE(read.err.find("is not a regular file"), std::string::npos) << read.err;
}

// AddressSanitizer's allocator keeps freed memory and adds its own, in the tool and in
// this process that it starts from, so there the peak says nothing of the reader.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
constexpr bool address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool address_sanitizer = false;
#endif

// Files of 10 MB that ask the reader for more than a saved game needs are refused, and
// those that come as close to that as a saved game may are read: either way the tool's
// peak memory, by the system's own accounting of its process, stays under 100 MB.
TEST_F(SavegameTool, ReadsAnyFileOfTenMegabytesInUnderAHundred) {
    for (const test::HostileFile& hostile : test::hostile_files()) {
        test::write_file(file("hostile.vg"), hostile.stream());
        const auto read = test::run_measured({SAVEGAME_TOOL, "read", file("hostile.vg")}, dir_);
        EXPECT_EQ(read.exit_code, hostile.readable ? 0 : 1) << hostile.name << ": " << read.err;
        if (!address_sanitizer) {
            EXPECT_LT(read.peak_kib * 1024, 100'000'000) << hostile.name;
        }
    }
}

TEST_F(SavegameTool, ExplainsItsUsage) {
    const auto result = tool("");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace vorlan::savegame
