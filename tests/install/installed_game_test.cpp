// The game installed into a temporary prefix, started as a player starts it: the `vorlan`
// command, from a folder of their own that holds no asset pack. And its menu entry, as the
// desktop's validators read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/game_steps.hpp"
#include "tests/install/installed_tree.hpp"
#include "tests/support/common/files.hpp"

namespace vorlan::e2e {
namespace {

// The game opens its pack in its data folder and speaks; its save dialog opens in the
// player's folder, where a bare file name is saved. On the main menu the screen reader reads
// the list and the game says nothing itself: what it first says is the start square.
TEST(InstalledGame, StartsFromThePlayersFolderSpeaksAndSavesThere) {
    const test::InstalledTree tree;
    GameProcess game({.program = tree / "games/vorlan", .with_pack = false});
    ASSERT_NO_THROW(start_english_as_white(game));

    press_keys({"ctrl+s"});
    ASSERT_NO_THROW(answer_file_dialog(game, "Where would you like to save the game?", "kept.vg"));
    ASSERT_TRUE(game.wait_for_window("Great!"));
    press_keys({"Return"});
    EXPECT_TRUE(std::filesystem::is_regular_file(game.folder() / "kept.vg"));

    EXPECT_EQ(close_game(game), 0) << game.output();
    EXPECT_EQ(game.output(), "");
}

// The entry names the installed command and icon, and passes the checks of the desktop's
// menu and of software centres.
TEST(InstalledGame, MenuEntryAndMetainfoPassTheirValidators) {
    const test::InstalledTree tree;
    const std::filesystem::path entry = tree / "share/applications/vorlan.desktop";
    const std::string text = test::read_file(entry);
    EXPECT_NE(text.find("\nExec=vorlan\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=vorlan\n"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::is_regular_file(tree / "games/vorlan"));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(tree / "share/icons/hicolor/scalable/apps/vorlan.svg"));

    const test::Ran desktop = test::run({"desktop-file-validate", entry.string()});
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    // The component's id is the entry's name: the project has no domain of its own to build a
    // reverse domain name from.
    const test::Ran metainfo = test::run({"appstreamcli", "validate", "--no-net",
                                          "--override=cid-desktopapp-is-not-rdns=info",
                                          (tree / "share/metainfo/vorlan.metainfo.xml").string()});
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

}  // namespace
}  // namespace vorlan::e2e
