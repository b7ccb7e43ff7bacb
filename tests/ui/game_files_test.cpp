/*
 * Tests saving and loading games and exporting the move list through the real GTK file dialogs:
 * what each dialog asks, what gets written, that a saved game loads back to the same state and
 * resumes the computer's turn, that failed writes keep the old files, and that broken files,
 * refusals and cancels leave the state and the main menu alone. GameFiles adds key helpers that
 * answer a file dialog with choose_path and then the message box that follows, and a held clock so
 * the computer's move can wait while a loaded position is checked.
 */
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>

#include "rules/variants.hpp"
#include "savegame/save_file.hpp"
#include "savegame/state_transfer.hpp"
#include "savegame/stream_writer.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"
#include "tests/ui/file_dialogs.hpp"
#include "tests/ui/frame_fixture.hpp"
#include "tests/ui/held_clock.hpp"
#include "ui/list_control.hpp"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using savegame::SavedGame;
using Heard = std::vector<std::string>;

using test::read_file;
using test::write_file;

// Three moves, the middle one the computer's, used to fill the move stack for exporting and
// saving.
const std::vector<std::string> three_moves = {"soldier moved from C3 to D4",
                                              "Opponent moves soldier from F6 to E5.",
                                              "soldier moved from D4 to F6"};

// The result is dereferenced unchecked, so value must hold a List; the records built below do.
savegame::List& list_in(savegame::Value& value) { return *value.get_if<savegame::List>(); }

// What a refused or cancelled load leaves alone: "Load Game." itself empties the move list
// and draws a colour.
SavedGame kept_fields(const GameState& state) {
    SavedGame game = savegame::take_saved_game(state);
    // These two fields are set to fixed values so that comparing two results ignores what Load
    // Game itself changes.
    game.wantturn = true;
    game.move_stack.clear();
    return game;
}

// Root may write into any folder. Capabilities belong to a thread: the GUI thread, which
// saves, gives up that right for the test and takes it back afterwards.
class WithoutOverridingPermissions {
  public:
    WithoutOverridingPermissions() {
        // Reads this thread's capability sets into before_; version 3 fills two data structs.
        if (syscall(SYS_capget, &header_, before_) != 0) return;
        __user_cap_data_struct reduced[2] = {before_[0], before_[1]};
        // Only CAP_DAC_OVERRIDE is cleared from the effective set; the permitted set keeps it,
        // which is what lets the destructor raise it again.
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutOverridingPermissions() { syscall(SYS_capset, &header_, before_); }

  private:
    // Pid 0 in the header addresses the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct before_[2]{};
};

class GameFiles : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Every file test runs with the held clock so the computer's turn can be paused when a
        // test needs it.
        frame->use_turn_clock(clock);
    }
    // Presses a board key, answers its file dialog with `answer` and the message box after
    // it; returns that box's "title|message".
    std::string with_file(int key, int modifiers, const DialogScript::Answer& answer) {
        // Counting the messages first lets with_file return an empty string when no message box
        // followed the file dialog.
        const std::size_t before = dialogs.messages().size();
        dialogs.then(answer).then_close(wxID_OK);
        press(key, modifiers);
        EXPECT_TRUE(pump_until([&] { return dialogs.done(); }, 30s));
        return dialogs.messages().size() > before ? dialogs.messages().back() : "";
    }
    std::string save(const fs::path& path, bool replace = false) {
        return with_file('s', wxMOD_CONTROL, choose_path(path, seen, replace));
    }
    std::string export_moves(const fs::path& path, bool replace = false) {
        return with_file('e', wxMOD_CONTROL, choose_path(path, seen, replace));
    }
    // From the board screen to the main menu, with its focus on "Load Game.".
    void quit_to_load_game() {
        dialogs.then_close(wxID_YES);
        press('q');
        ASSERT_TRUE(pump_until([&] { return frame->menu_list() != nullptr; }));
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == frame->menu_list(); }));
        // Two Downs from the first menu row reach row 2, Load Game, checked through the focused
        // row before returning.
        press(WXK_DOWN);
        press(WXK_DOWN);
        ASSERT_TRUE(pump_until([&] { return focused_row(frame->menu_list()) == 2; }));
    }
    void expect_dialog(const char* message, const char* wildcard, long style) const {
        EXPECT_EQ(seen.message, message);
        EXPECT_EQ(seen.wildcard, wildcard);
        // Only the given style bits are required; others may be set as well.
        EXPECT_EQ(seen.style & style, style);
    }

    test::TempDir dir{"vorlan-files"};
    FileDialogSeen seen;
    HeldClock clock;
};

TEST_F(GameFiles, ExportWritesOneNumberedLinePerMove) {
    start_game(1, 0);
    // An empty move stack exports an empty file, with no blank line; empty.txt does not exist yet,
    // so no replace question is asked.
    state.set_move_stack({});
    EXPECT_EQ(export_moves(dir.path() / "empty.txt"), "Great!|Move list saved!");
    expect_dialog("Where would you like to save the file?", "Text File (*.txt)|*.txt",
                  wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_FALSE(seen.replace_asked);
    EXPECT_EQ(read_file(dir.path() / "empty.txt"), "");

    state.set_move_stack(three_moves);
    EXPECT_EQ(export_moves(dir.path() / "three.txt"), "Great!|Move list saved!");
    EXPECT_EQ(read_file(dir.path() / "three.txt"),
              "1: soldier moved from C3 to D4\n"
              "2: Opponent moves soldier from F6 to E5.\n"
              "3: soldier moved from D4 to F6\n");

    state.set_move_stack({"soldier moved from C3 to B4"});
    // Exporting over empty.txt with replace set: the toolkit asks whether to replace it, and the
    // single new line replaces the old contents.
    EXPECT_EQ(export_moves(dir.path() / "empty.txt", true), "Great!|Move list saved!");
    EXPECT_TRUE(seen.replace_asked);
    EXPECT_EQ(read_file(dir.path() / "empty.txt"), "1: soldier moved from C3 to B4\n");
}

TEST_F(GameFiles, SavedGameLoadsBack) {
    start_game(1, 0);
    state.set_move_stack(three_moves);
    state.set_scores({1, 2});
    state.set_cell(5, 2, '.');
    state.set_cell(4, 3, 'W');
    // The game is saved with black to move, so after loading the computer must play at once.
    state.set_turn(Turn::black);  // the computer's move
    const SavedGame saved = savegame::take_saved_game(state);
    const fs::path file = dir.path() / "game.vg";
    EXPECT_EQ(save(file), "Great!|Game saved successfully!");
    expect_dialog("Where would you like to save the game?", "Vorlan Game File (*.vg)|*.vg",
                  wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(savegame::load_game(file), saved);

    quit_to_load_game();
    // Scores and cursor are changed after saving so that the snapshot taken during the load shows
    // what the load set.
    state.set_scores({0, 0});
    state.set_cursor(3, 4);
    // The state as the load leaves it, before the board screen is built.
    std::optional<SavedGame> loaded;
    Square loaded_cursor{};
    // The callback snapshots the state while the Game loaded! box is open, before the board screen
    // is built, then closes the box with OK.
    dialogs.then(choose_path(file, seen)).then([&](wxDialog* box) {
        auto* message = dynamic_cast<wxMessageDialog*>(box);
        EXPECT_TRUE(message && message->GetTitle() == "Great!" &&
                    message->GetMessage() == "Game loaded!");
        loaded = savegame::take_saved_game(state);
        loaded_cursor = cursor();
        return int(wxID_OK);
    });
    clock.hold();  // the computer's move waits until the loaded position has been looked at
    press(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && frame->board_grid(); }, 30s));
    expect_dialog("Please choose the game to open.", "Vorlan Game File (*.vg;)|*.vg",
                  wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(loaded, saved);
    // The load puts the cursor on row 0, column 0, the A8 corner of the 8 by 8 board.
    EXPECT_EQ(loaded_cursor, (Square{0, 0}));
    EXPECT_EQ(state.mode(), Mode::offline);
    wxGrid* grid = frame->board_grid();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(grid->GetCellValue(r, c), wxString(saved.board[r][c])) << r << "," << c;
    EXPECT_TRUE(pump_until([&] { return grid->IsDescendant(wxWindow::FindFocus()); }));
    // The computer was to move, and moves at once.
    clock.release();
    EXPECT_TRUE(pump_until([&] { return state.is_players_turn(); }));
    // Three saved moves plus the computer's reply make four.
    EXPECT_EQ(state.move_stack().size(), 4u);
    EXPECT_TRUE(pump_until([&] {
        const Heard heard = voice.heard();
        return !heard.empty() && heard.back() == "It is your turn.";
    }));
    EXPECT_TRUE(cells_show_board());
    EXPECT_EQ(hear('c'), Heard{"A8"});
}

// A saved 20 by 20 capture lattice: with it loaded, the move key on the king, which counts
// the king's and the side's longest chains, is answered, and so is the key after it.
TEST_F(GameFiles, ALoadedCaptureLatticeAnswersTheMoveKey) {
    const fs::path file = dir.path() / "lattice.vg";
    SavedGame lattice;
    // A 20 by 20 variant from lattice_rules with the capture_lattice board; every other field
    // keeps SavedGame's defaults.
    lattice.gamemode = record_of(lattice_rules(20, false));
    lattice.board = capture_lattice(20);
    savegame::save_game(file, lattice);

    // No game is started: the load begins at the main menu, whose focus SetUp waited for.
    press(WXK_DOWN);
    press(WXK_DOWN);
    ASSERT_TRUE(pump_until([&] { return focused_row(frame->menu_list()) == 2; }));
    dialogs.then(choose_path(file, seen)).then_close(wxID_OK);
    press(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && frame->board_grid(); }, 30s));
    EXPECT_EQ(savegame::take_saved_game(state).board, lattice.board);

    put_cursor({18, 1});
    // The check is that the move key is answered within hear's wait; the c key after it shows the
    // screen still takes keys.
    EXPECT_EQ(hear('m'), Heard{"white king selected for capture."});
    EXPECT_EQ(hear('c'), Heard{"B2"});
}

TEST_F(GameFiles, FailedWritesKeepTheOldFiles) {
    start_game(1, 0);
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    write_file(folder / "game.vg", "the old game");
    write_file(folder / "moves.txt", "the old moves");
    // With every write bit removed, files in the folder can be neither created nor replaced by a
    // user without CAP_DAC_OVERRIDE.
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        WithoutOverridingPermissions no_override;
        // The probe write must fail; otherwise the folder is still writable and the test stops
        // here.
        ASSERT_FALSE(std::ofstream(folder / "probe")) << "the folder can still be written";
        EXPECT_EQ(save(folder / "game.vg", true), "Error!|Game could not be saved!");
        EXPECT_TRUE(seen.replace_asked);
        EXPECT_EQ(export_moves(folder / "moves.txt", true), "Error!|Move list could not be saved!");
    }
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(read_file(folder / "game.vg"), "the old game");
    EXPECT_EQ(read_file(folder / "moves.txt"), "the old moves");
    // Exactly the two old files remain, so a failed write leaves no extra file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
    EXPECT_EQ(hear('c'), Heard{"A1"});  // the game goes on
}

TEST_F(GameFiles, RefusedFilesChangeNothing) {
    // The position is prepared straight in the state, with black to move and wantturn set, so that
    // any load taken up would show in these fields.
    vorlan::prepare_board(state, variant_record(0));
    state.set_wantturn(true);
    state.set_turn(Turn::black);
    state.set_scores({1, 2});
    state.set_cursor(3, 4);
    const SavedGame before = kept_fields(state);

    // Builds the list from before, lets change alter it and writes it as a stream, so each broken
    // file differs from the valid record in one way.
    const auto record = [&](auto change) {
        savegame::Value value = savegame::to_value(before);
        savegame::List list = list_in(value);
        change(list);
        return savegame::write_stream(list);
    };
    const std::string whole = record([](savegame::List&) {});
    // Besides empty, text and raw bytes, cut.vg is the valid record one byte short, five.vg lacks
    // its last field, rows.vg drops the last entry of field 1, letter.vg sets the first entry of
    // that field's first entry to x, and scores.vg adds a 0 to field 2.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty.vg", ""},
        {"text.vg", "not a saved game\n"},
        {"opcode.vg", std::string("\x80\x04\x4e\x2e", 4)},
        {"cut.vg", whole.substr(0, whole.size() - 1)},
        {"five.vg", record([](savegame::List& l) { l.pop_back(); })},
        {"rows.vg", record([](savegame::List& l) { list_in(l[1]).pop_back(); })},
        {"letter.vg", record([](savegame::List& l) { list_in(list_in(l[1])[0])[0] = "x"; })},
        {"scores.vg", record([](savegame::List& l) { list_in(l[2]).emplace_back(0); })},
    };
    for (const auto& [name, bytes] : files) write_file(dir.path() / name, bytes);

    wxDataViewListCtrl* menu = frame->menu_list();
    press(WXK_DOWN);
    press(WXK_DOWN);
    ASSERT_TRUE(pump_until([&] { return focused_row(menu) == 2; }));
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        dialogs.then(choose_path(dir.path() / name, seen)).then_close(wxID_OK);
        press(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return dialogs.done(); }, 30s));
        // Each refused file shows the error box and keeps the same menu, cursor and focus, so the
        // next round can press Enter on Load Game again.
        EXPECT_EQ(dialogs.messages().back(), "Error!|Game could not be loaded!");
        EXPECT_EQ(kept_fields(state), before);
        EXPECT_EQ(cursor(), (Square{3, 4}));
        EXPECT_EQ(frame->menu_list(), menu);
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == menu; }));
    }
}

TEST_F(GameFiles, CancelledDialogsDoNothing) {
    start_game(1, 0);
    state.set_move_stack(three_moves);
    voice.clear();
    // Ctrl+S and Ctrl+E, each cancelled: neither shows a message box nor announces anything.
    for (int key : {int('s'), int('e')}) {
        dialogs.then(cancel());
        press(key, wxMOD_CONTROL);
        ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    }
    EXPECT_EQ(hear('c'), Heard{"A1"});
    EXPECT_TRUE(dialogs.messages().size() == 1);  // the start message only

    quit_to_load_game();
    const SavedGame before = kept_fields(state);
    wxDataViewListCtrl* menu = frame->menu_list();
    dialogs.then(cancel());
    press(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    pump_for(200ms);
    EXPECT_EQ(frame->menu_list(), menu);
    EXPECT_EQ(kept_fields(state), before);
    // The move stack is empty because Load Game clears it before the dialog, even when the dialog
    // is then cancelled.
    EXPECT_TRUE(state.move_stack().empty());
    EXPECT_EQ(state.mode(), Mode::offline);
    EXPECT_EQ(dialogs.messages().size(), 2u);  // and the quit question
}

}  // namespace
}  // namespace vorlan::test
