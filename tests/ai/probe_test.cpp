// The answers of tools/ai-probe to one input line each: counts it cannot hold are refused,
// as any other line that cannot be read, never cut down to another count.
#include "tools/ai-probe/probe.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using nlohmann::ordered_json;

// `board` (by default the english start position), white to move, with `counts` ("depth"
// and "perft") added as they stand, so that numbers beyond any C++ integer reach the tool as
// written.
std::string line_with(const std::string& counts, const Board& board = test::start_board(8)) {
    ordered_json rows = ordered_json::array();
    for (const std::string& row : board) {
        ordered_json cells = ordered_json::array();
        for (char cell : row) cells.push_back(std::string(1, cell));
        rows.push_back(cells);
    }
    std::string line = ordered_json{{"board", rows}, {"color", "w"}}.dump();
    line.pop_back();
    return line + (counts.empty() ? "" : ", " + counts) + "}";
}

ordered_json answer_to(const std::string& counts) {
    return ordered_json::parse(probe::answer(line_with(counts)));
}

TEST(AiProbe, CountsItCannotHoldAreRefused) {
    const char* refused[] = {
        R"("depth": 4294967297)",
        R"("depth": 2147483648)",
        R"("depth": 18446744073709551615)",
        R"("depth": 18446744073709551616)",
        R"("depth": -1)",
        R"("depth": -9223372036854775808)",
        R"("depth": 2.0)",
        R"("depth": "3")",
        R"("depth": null)",
        R"("depth": 1, "perft": 4294967298)",
        R"("depth": 1, "perft": 18446744073709551615)",
        R"("depth": 1, "perft": -1)",
        R"("depth": 1, "perft": true)",
    };
    for (const char* counts : refused) {
        SCOPED_TRACE(counts);
        const ordered_json answer = answer_to(counts);
        ASSERT_TRUE(answer.contains("error")) << answer.dump();
        EXPECT_EQ(answer.size(), 1u);
        const std::string key =
            std::string(counts).find("perft") != std::string::npos ? "perft" : "depth";
        EXPECT_EQ(answer["error"], key + " is not a whole number from 0 to 64");
    }
}

// Search and perft recurse once per ply, so counts stop at max_plies. White has no piece
// here, so any count is answered at once where it is taken.
TEST(AiProbe, CountsStopAtTheDeepestSearch) {
    const Board black_only = test::board_with(8, {{0, 1, 'b'}});
    struct Case {
        const char* counts;
        const char* error;  // empty where the counts are taken
    };
    const Case cases[] = {
        {R"("depth": 64, "perft": 64)", ""},
        {R"("depth": 65)", "depth is not a whole number from 0 to 64"},
        {R"("depth": 2000000)", "depth is not a whole number from 0 to 64"},
        {R"("depth": 2147483647)", "depth is not a whole number from 0 to 64"},
        {R"("depth": 1, "perft": 65)", "perft is not a whole number from 0 to 64"},
        {R"("depth": 1, "perft": 2000000)", "perft is not a whole number from 0 to 64"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.counts);
        const ordered_json answer =
            ordered_json::parse(probe::answer(line_with(t.counts, black_only)));
        EXPECT_EQ(answer.value("error", ""), t.error) << answer.dump();
        if (*t.error == '\0') {
            EXPECT_EQ(answer["moves"].size(), 0u);
            EXPECT_TRUE(answer["best"].is_null());
            EXPECT_EQ(answer["perft"], 0);
        }
    }
}

TEST(AiProbe, CountsFromZeroUpAreTaken) {
    struct Case {
        const char* counts;
        bool perft;
        std::uint64_t nodes;  // the perft count asked for
    };
    const Case cases[] = {
        {"", false, 0},
        {R"("depth": 0)", false, 0},
        {R"("depth": 1, "perft": 0)", true, 1},
        {R"("depth": 2, "perft": 2)", true, 49},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.counts);
        const ordered_json answer = answer_to(t.counts);
        ASSERT_FALSE(answer.contains("error")) << answer.dump();
        EXPECT_EQ(answer["moves"].size(), 7u);
        EXPECT_TRUE(answer["best"].is_array());
        EXPECT_EQ(answer.contains("perft"), t.perft);
        EXPECT_EQ(answer.value("perft", std::uint64_t{0}), t.nodes);
    }
}

// Input is held no deeper and no longer than a position needs; the lines after a refused
// one are answered as usual.
TEST(AiProbe, DeepOrEndlessLinesAreRefused) {
    const std::string position = line_with(R"("depth": 1)");
    const std::string lines[] = {
        std::string(100'000, '['),                    // deep
        R"({"board": [[["."]]], "color": "w"})",      // deeper than a board
        std::string(probe::max_line + 1, ' ') + "x",  // long
        position,
        "",  // blank lines are passed over
        position,
    };
    std::string input;
    for (const std::string& line : lines) input += line + "\n";
    input.pop_back();  // the last line ends without a line feed
    std::istringstream in(input);
    std::ostringstream out;
    probe::run(in, out);

    std::istringstream answers(out.str());
    std::vector<ordered_json> read;
    for (std::string line; std::getline(answers, line);) read.push_back(ordered_json::parse(line));
    ASSERT_EQ(read.size(), 5u) << out.str();
    for (int deep : {0, 1}) {
        EXPECT_EQ(read[deep].value("error", ""), "arrays and objects nest deeper than 3");
    }
    EXPECT_EQ(read[2].value("error", ""), "the line is longer than 1048576 bytes");
    for (int answered : {3, 4}) EXPECT_EQ(read[answered]["moves"].size(), 7u);
}

// The parser's message quotes the bytes it stopped at; bytes that are not UTF-8 are
// answered as U+FFFD, and the lines after them as usual.
TEST(AiProbe, LinesThatAreNotUtf8AreAnswered) {
    const std::string position = line_with(R"("depth": 1)");
    std::istringstream in("\xff\n{\"board\": \"\xc3\"}\n" + position + "\n");
    std::ostringstream out;
    probe::run(in, out);

    std::istringstream answers(out.str());
    std::vector<ordered_json> read;
    for (std::string line; std::getline(answers, line);) read.push_back(ordered_json::parse(line));
    ASSERT_EQ(read.size(), 3u) << out.str();
    for (int refused : {0, 1}) {
        const std::string error = read[refused].value("error", "");
        EXPECT_NE(error.find("parse error"), std::string::npos) << error;
        EXPECT_NE(error.find("\xef\xbf\xbd"), std::string::npos) << error;
    }
    EXPECT_EQ(read[2]["moves"].size(), 7u);
}

}  // namespace
}  // namespace vorlan
