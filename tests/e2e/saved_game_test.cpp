// A game saved with Ctrl+s and loaded back from the main menu on the built game, through
// the toolkit's own file dialogs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <thread>

#include "tests/e2e/game_steps.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

bool shown(const GameProcess& game, const TopWindow& window) {
    for (const TopWindow& now : game.windows())
        if (now == window) return true;
    return false;
}

// Types `path` into the file dialog titled `title` and accepts it with Enter. The dialog
// drops an Enter that comes within a moment of the last change of the name, as a person's
// does not: the player pauses first, and presses Enter again while the dialog stays.
void answer_file_dialog(const GameProcess& game, const std::string& title,
                        const std::string& path) {
    const auto dialog = game.wait_for_window(title);
    ASSERT_TRUE(dialog) << title;
    notice_new_window();
    type_text(path);
    for (int attempt = 0; attempt < 3 && shown(game, *dialog); ++attempt) {
        std::this_thread::sleep_for(500ms);
        press_keys({"Return"});
        fixture::eventually([&] { return !shown(game, *dialog); }, 3s);
    }
    ASSERT_FALSE(shown(game, *dialog)) << title << " did not take " << path;
}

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

TEST(SavedGame, SavedAndLoadedBack) {
    GameProcess game;
    fixture::TempDir folder("vorlan-saved");
    const std::string file = (folder.path() / "game.vg").string();
    ASSERT_NO_THROW(start_english_as_white(game));
    EXPECT_EQ(hear(game, {"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"}, 10).back(),
              "It is your turn.");

    press_keys({"ctrl+s"});
    answer_file_dialog(game, "Where would you like to save the game?", file);
    ASSERT_TRUE(game.wait_for_window("Great!"));
    press_keys({"Return"});
    const auto [json, status] = read_with_tool(file);
    EXPECT_EQ(status, 0);
    EXPECT_NE(json.find("\"soldier moved from C3 to D4\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Opponent moves soldier from F6 to E5.\""), std::string::npos) << json;

    press_keys({"q"});
    ASSERT_TRUE(game.wait_for_window("Confirmation."));
    press_keys({"Return"});  // Yes
    ASSERT_TRUE(fixture::eventually([&] { return game.windows().size() == 1; }));
    press_keys({"Down", "Down", "Return"});  // Load Game.
    answer_file_dialog(game, "Please choose the game to open.", file);
    ASSERT_TRUE(game.wait_for_window("Great!"));
    press_keys({"Return"});
    // The cursor starts on A8; D4 holds the man that was moved.
    EXPECT_EQ(hear(game, {"c", "Down", "Down", "Down", "Down", "Right", "Right", "Right"}, 8),
              (Spoken{"A8", "Black soldier", "A6", "A5", "A4", "B4", "C4", "White soldier"}));

    EXPECT_EQ(close_game(game), 0) << game.output();
}

}  // namespace
}  // namespace vorlan::e2e
