/*
 * Tests save_game and load_game on real files: the round trip, each kind of load failure, the
 * refusal of anything that is not a regular file, and replacement that keeps the old file when a
 * save fails. It also covers permissions and links kept on replace, and the transfer between a
 * GameState and a SavedGame.
 */
#include "savegame/save_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <limits>
#include <string>

#include "savegame/errors.hpp"
#include "savegame/state_transfer.hpp"
#include "savegame/stream_writer.hpp"
#include "tests/savegame/support.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::savegame {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::new_english_game;
using test::read_file;
using test::TempDir;
using test::write_file;

// Counts the entries in a folder, which the tests use to find leftover temporary files.
std::size_t entries_in(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(SaveFile, SavesAndLoads) {
    TempDir dir;
    SavedGame game = new_english_game();
    game.move_stack = {"A move.", "Another move."};
    game.turn = Turn::nobody;
    save_game(dir / "game.vg", game);
    EXPECT_EQ(read_file(dir / "game.vg"), write_stream(to_value(game)));
    EXPECT_EQ(load_game(dir / "game.vg"), game);
    // Only the target exists afterwards, so the save leaves nothing beside it.
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(SaveFile, LoadsWithBytesAfterTheStream) {
    TempDir dir;
    // Bytes after the end of the stream are ignored on load.
    write_file(dir / "game.vg", write_stream(to_value(new_english_game())) + "\x01trailing");
    EXPECT_EQ(load_game(dir / "game.vg"), new_english_game());
}

TEST(SaveFile, LoadFailuresSayWhy) {
    TempDir dir;
    EXPECT_THROW(load_game(dir / "missing.vg"), FileError);
    write_file(dir / "opcode.vg", test::from_hex("80 04 4E 2E"));
    EXPECT_THROW(load_game(dir / "opcode.vg"), StreamError);
    // A valid stream that holds a plain five-item list is not a saved game, so it fails as a
    // record, not as a stream.
    write_file(dir / "short.vg", write_stream(List{1, 2, 3, 4, 5}));
    EXPECT_THROW(load_game(dir / "short.vg"), RecordError);
    const std::string whole = write_stream(to_value(new_english_game()));
    // Dropping the final byte leaves the stream unfinished.
    write_file(dir / "cut.vg", whole.substr(0, whole.size() - 1));
    EXPECT_THROW(load_game(dir / "cut.vg"), StreamError);
}

// A FIFO, a device and a folder are refused before anything is read. Opening a FIFO that
// has no writer must not wait for one: if it does, a writer is opened to end the wait.
TEST(SaveFile, LoadRefusesWhatIsNotARegularFile) {
    TempDir dir;
    const fs::path fifo = dir / "fifo.vg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), dir.path()}) {
        // Loading runs on its own thread so that a load that blocks cannot hang the test, which
        // gives up waiting after 5 seconds.
        auto load = std::async(std::launch::async, [&] { return load_game(path); });
        if (load.wait_for(5s) == std::future_status::timeout) {
            ADD_FAILURE() << "waits at " << path;
            // A non-blocking writer on the FIFO releases a reader blocked in open.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            load.wait();
            ::close(writer);
        }
        try {
            load.get();
            ADD_FAILURE() << "loaded " << path;
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos)
                << error.what();
        } catch (const SavedGameError& error) {
            ADD_FAILURE() << path << ": " << error.what();
        }
    }
}

// Saves `game` with files limited to 64 bytes, so that the write fails part-way; exits
// with 0 when the save reports a FileError. For a child process: the limit stays with it.
[[noreturn]] void save_beyond_size_limit(const fs::path& target, const SavedGame& game) {
    // The limit is 64 bytes, well below the size of the game being saved.
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    try {
        save_game(target, game);
    } catch (const FileError&) {
        // std::_Exit ends the child at once, without running destructors or the test framework's
        // exit handlers.
        std::_Exit(0);
    }
    std::_Exit(1);
}

TEST(SaveFile, FailedSaveKeepsTheOldFile) {
    TempDir dir;
    const fs::path target = dir / "game.vg";
    save_game(target, new_english_game());
    const std::string before = read_file(target);

    SavedGame unwritable = new_english_game();
    // A score one above the largest 32-bit value cannot be written, so the save fails with a
    // StreamError and the file keeps its old bytes.
    unwritable.scores[1] = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    EXPECT_THROW(save_game(target, unwritable), StreamError);
    EXPECT_EQ(read_file(target), before);

    SavedGame longer = new_english_game();
    longer.move_stack.assign(100, "soldier moved from C3 to D4");
    // The limit is set only inside the death test's child, so the parent's later writes are not
    // limited.
    EXPECT_EXIT(save_beyond_size_limit(target, longer), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(target), before);

    fs::create_directory(dir / "folder.vg");
    EXPECT_THROW(save_game(dir / "folder.vg", new_english_game()), FileError);
    EXPECT_THROW(save_game(dir / "no such folder" / "game.vg", new_english_game()), FileError);
    // The two entries are game.vg and folder.vg.
    EXPECT_EQ(entries_in(dir.path()), 2u);  // no temporary file left behind
}

// Saving through the link must write the file it points to, keep the link as a link and keep the
// file's owner read, owner write and group read bits.
TEST(SaveFile, ReplacingKeepsPermissionsAndLinks) {
    TempDir dir;
    const fs::path real = dir / "real.vg";
    const fs::path link = dir / "link.vg";
    write_file(real, "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);

    save_game(link, new_english_game());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(load_game(real), new_english_game());
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A game set on a state field by field comes back whole from take_saved_game.
TEST(StateTransfer, TakesTheSixFieldsAndStoresThemBack) {
    GameState state;
    const SavedGame game = new_english_game();
    state.set_gamemode(game.gamemode);
    state.set_board(game.board);
    state.set_wantturn(true);
    state.set_move_stack({});
    state.set_turn(Turn::white);
    EXPECT_EQ(take_saved_game(state), game);

    GameState loaded;
    loaded.set_lastmove(std::vector<std::string>{"Before the load."});
    loaded.push_movement({2, 3});
    loaded.set_cursor(5, 6);
    SavedGame other = game;
    other.turn = Turn::nobody;
    other.wantturn = false;
    other.scores = {4, 1};
    other.move_stack = {"A move."};
    // Storing a game resets the cursor to (0, 0) but leaves lastmove and movement untouched.
    store_saved_game(loaded, other);
    EXPECT_EQ(take_saved_game(loaded), other);
    EXPECT_EQ(loaded.x(), 0);
    EXPECT_EQ(loaded.y(), 0);
    EXPECT_EQ(loaded.lastmove(), LastMove(std::vector<std::string>{"Before the load."}));
    EXPECT_EQ(loaded.movement(), (Movement{{2, 3}}));
}

// Each call shows the next missing part: a default rules record, then no board, then no turn. The
// call succeeds only once all of them are set.
TEST(StateTransfer, RefusesAStateWithoutAWholeGame) {
    GameState state;
    EXPECT_THROW(take_saved_game(state), RecordError);  // placeholder rules record
    state.set_gamemode(test::english_rules());
    EXPECT_THROW(take_saved_game(state), RecordError);  // no board
    state.set_board(new_english_game().board);
    state.set_wantturn(true);
    state.set_move_stack({});
    EXPECT_THROW(take_saved_game(state), RecordError);  // no turn
    state.set_turn(Turn::black);
    EXPECT_NO_THROW(take_saved_game(state));
}

}  // namespace
}  // namespace vorlan::savegame
