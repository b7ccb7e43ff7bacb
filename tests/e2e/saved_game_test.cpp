// Saved games on the built game, through the toolkit's own file dialogs: one saved with
// Ctrl+s and loaded back, and one written with savegame-tool and loaded from the main menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>

#include "tests/e2e/game_steps.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

// What `savegame-tool read` prints for the file, and its exit status.
std::pair<std::string, int> read_with_tool(const std::string& path) {
    const std::string command = std::string(SAVEGAME_TOOL) + " read '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> tool(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t got = fread(buffer.data(), 1, buffer.size(), tool.get()))
        out.append(buffer.data(), got);
    const int status = pclose(tool.release());
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Writes the saved game given as savegame-tool's JSON to `path`.
void write_with_tool(const std::string& path, const std::string& json) {
    const std::string command = std::string(SAVEGAME_TOOL) + " write '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> tool(popen(command.c_str(), "w"), pclose);
    ASSERT_TRUE(tool);
    ASSERT_EQ(fwrite(json.data(), 1, json.size(), tool.get()), json.size());
    ASSERT_EQ(pclose(tool.release()), 0) << json;
}

// q on the board, answered Yes: back on the main menu.
void leave_the_board(const GameProcess& game) {
    press_keys({"q"});
    ASSERT_TRUE(game.wait_for_window("Confirmation."));
    press_keys({"Return"});  // Yes
    ASSERT_TRUE(test::eventually([&] { return game.windows().size() == 1; }));
}

// From the main menu: "Load Game." with the file `path`, its "Great!" closed. The cursor
// then stands on A8.
void load_game(const GameProcess& game, const std::string& path) {
    press_keys({"Down", "Down", "Return"});
    ASSERT_NO_THROW(answer_file_dialog(game, "Please choose the game to open.", path));
    ASSERT_TRUE(game.wait_for_window("Great!"));
    press_keys({"Return"});
}

// "english", white to move with a king on B2 among black men on C3, E5, G5, G3, E3 and C7:
// every capture is a ring of five legs that lands on D4 twice.
constexpr const char* ring_game =
    R"([{"size":8,"men_move_backward":false,"men_capture_backward":false,"flying_kings":false,)"
    R"("max_capture":false,"promotion_ends":true},)"
    R"([[".",".",".",".",".",".",".","."],[".",".","b",".",".",".",".","."],)"
    R"([".",".",".",".",".",".",".","."],[".",".",".",".","b",".","b","."],)"
    R"([".",".",".",".",".",".",".","."],[".",".","b",".","b",".","b","."],)"
    R"([".","W",".",".",".",".",".","."],[".",".",".",".",".",".",".","."]],)"
    R"([0,0],true,[],true])";

// Presses m after moving the cursor by `keys` (each says one thing) and returns what the
// press said, once `count` things came.
Spoken press_on(GameProcess& game, std::vector<std::string> keys, std::size_t count) {
    const std::size_t moves = keys.size();
    keys.push_back("m");
    const Spoken all = hear(game, keys, moves + count);
    return {all.begin() + static_cast<std::ptrdiff_t>(moves), all.end()};
}

// The ring position, written with savegame-tool and loaded from the main menu.
class RingGame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(write_with_tool(file, ring_game));
        ASSERT_TRUE(game.wait_for_window(frame_title, 60s));
        notice_new_window();
        ASSERT_NO_FATAL_FAILURE(load_game(game, file));
    }

    // From A8, where the cursor starts: the king is selected.
    void select_the_king() {
        EXPECT_EQ(press_on(game, {"Down", "Down", "Down", "Down", "Down", "Down", "Right"}, 1),
                  Spoken{"white king selected for capture."});
    }

    GameProcess game;
    test::TempDir folder{"vorlan-ring"};
    const std::string file = (folder.path() / "ring.vg").string();
};

TEST_F(RingGame, TheChainLandsOnD4AgainAndTheComputerAnswers) {
    select_the_king();
    const std::vector<std::string> up_right = {"Up", "Up", "Right", "Right"};
    EXPECT_EQ(press_on(game, up_right, 2),
              (Spoken{"white captures soldier at C3 by moving B2 to D4",
                      "white captured. Continue capturing with the same king."}));
    EXPECT_EQ(press_on(game, up_right, 2).front(),
              "white captures soldier at E5 by moving D4 to F6");
    EXPECT_EQ(press_on(game, {"Down", "Down", "Right", "Right"}, 2).front(),
              "white captures soldier at G5 by moving F6 to H4");
    EXPECT_EQ(press_on(game, {"Down", "Down", "Left", "Left"}, 2).front(),
              "white captures soldier at G3 by moving H4 to F2");
    const Spoken last = press_on(game, {"Up", "Up", "Left", "Left"}, 4);
    ASSERT_EQ(last.size(), 4u) << ::testing::PrintToString(last);
    EXPECT_EQ(last[0], "white captures soldier at E3 by moving F2 to D4");
    EXPECT_EQ(last[1], "soldier captured.");
    EXPECT_TRUE(last[2].starts_with("Opponent moves soldier from C7 to ")) << last[2];
    EXPECT_EQ(last[3], "It is your turn.");

    EXPECT_EQ(close_game(game), 0) << game.output();
}

// The game is left after the first leg; the next game starts with nothing selected.
TEST_F(RingGame, LeftInTheMiddleOfTheChainThenANewGame) {
    select_the_king();
    EXPECT_EQ(press_on(game, {"Up", "Up", "Right", "Right"}, 2).back(),
              "white captured. Continue capturing with the same king.");
    ASSERT_NO_FATAL_FAILURE(leave_the_board(game));

    ASSERT_NO_THROW(start_english_as_white(game));
    EXPECT_EQ(press_on(game, {"Up", "Up", "Right", "Right"}, 1),
              Spoken{"white soldier selected for move."});
    EXPECT_EQ(press_on(game, {"Up", "Right"}, 1), Spoken{"soldier moved from C3 to D4"});

    EXPECT_EQ(close_game(game), 0) << game.output();
}

TEST(SavedGame, SavedAndLoadedBack) {
    GameProcess game;
    test::TempDir folder("vorlan-saved");
    const std::string file = (folder.path() / "game.vg").string();
    ASSERT_NO_THROW(start_english_as_white(game));
    EXPECT_EQ(hear(game, {"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"}, 10).back(),
              "It is your turn.");

    press_keys({"ctrl+s"});
    ASSERT_NO_THROW(answer_file_dialog(game, "Where would you like to save the game?", file));
    ASSERT_TRUE(game.wait_for_window("Great!"));
    press_keys({"Return"});
    const auto [json, status] = read_with_tool(file);
    EXPECT_EQ(status, 0);
    EXPECT_NE(json.find("\"soldier moved from C3 to D4\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Opponent moves soldier from F6 to E5.\""), std::string::npos) << json;

    ASSERT_NO_FATAL_FAILURE(leave_the_board(game));
    ASSERT_NO_FATAL_FAILURE(load_game(game, file));
    // The cursor starts on A8; D4 holds the man that was moved.
    EXPECT_EQ(hear(game, {"c", "Down", "Down", "Down", "Down", "Right", "Right", "Right"}, 8),
              (Spoken{"A8", "Black soldier", "A6", "A5", "A4", "B4", "C4", "White soldier"}));

    EXPECT_EQ(close_game(game), 0) << game.output();
}

}  // namespace
}  // namespace vorlan::e2e
