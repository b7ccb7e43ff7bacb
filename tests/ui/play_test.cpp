/*
 * Drives the game screen through FrameTest. Keys are pressed, hear returns what was spoken with
 * sounds as "play:" entries, and state shows the board and turn. Cursor and cell coordinates are
 * row then column, with row 0 at the top. For example, {5, 2} is C3: the column gives the letter
 * and the rank is 8 minus the row.
 */
#include <functional>
#include <utility>
#include <vector>

#include "rules/variants.hpp"
#include "tests/ui/frame_fixture.hpp"

namespace vorlan::test {
namespace {

using Play = FrameTest;
using Heard = std::vector<std::string>;

TEST_F(Play, QueryKeys) {
    start_game(1, 0);
    EXPECT_EQ(hear('s'), Heard{"White soldier"});
    EXPECT_EQ(hear('d'), Heard{"White: 0 points, Black: 0 points."});  // D
    EXPECT_EQ(hear('t'), Heard{"It is your turn."});                   // T
    EXPECT_EQ(hear('l'), Heard{"The opposite side has yet to move."});
    state.set_lastmove(std::vector<std::string>{"Opponent moves soldier from B6 to A5.", "x."});
    // The last move's texts are joined with a space when repeated.
    EXPECT_EQ(hear('l'), Heard{"Opponent moves soldier from B6 to A5. x."});
    put_cursor({4, 1});
    EXPECT_EQ(hear('s'), Heard{"black square"});
    put_cursor({4, 0});
    EXPECT_EQ(hear('s'), Heard{"white square"});
    EXPECT_EQ(hear('c'), Heard{"A4"});
    EXPECT_EQ(hear('a'), Heard{"There is no piece here."});
    EXPECT_EQ(hear('r'), Heard{"There is no piece here."});
    // Repeat says the last text again, here the answer to the attack query, and repeating does not
    // change it.
    EXPECT_EQ(hear('r'), Heard{"There is no piece here."});
}

TEST_F(Play, AttackQuery) {
    start_game(1, 0);
    // Lower case is a soldier and upper case a king: a black soldier at B4, a white soldier at C3
    // under the cursor, and a king at B2.
    set_position({"........", "........", "........", "........", ".b......", "..w.....",
                  ".B......", "........"},
                 {5, 2});
    EXPECT_EQ(hear('a'), Heard{"king at B2 will attack, soldier at B4 will attack."});
}

TEST_F(Play, RepeatBeforeAnythingWasSaid) {
    // A loaded game says nothing when its board is shown.
    state.set_mode(Mode::offline);
    state.set_wantturn(true);
    state.set_turn(Turn::white);
    state.set_cursor(0, 0);
    frame->prepare_board(variant_record(0));
    frame->board(true);
    ASSERT_TRUE(pump_until([&] { return frame->board_grid() != nullptr; }));
    // Gives any speech from showing the board time to come out; there must be none.
    pump_for(100ms);
    EXPECT_EQ(hear('r'), Heard{"I've yet to say anything."});
    EXPECT_EQ(hear('r'), Heard{"I've yet to say anything."});
    EXPECT_FALSE(voice.lastsaid());
}

TEST_F(Play, SimpleMove) {
    start_game(1, 0);
    put_cursor({5, 2});
    EXPECT_EQ(hear('m'), Heard{"white soldier selected for move."});
    put_cursor({4, 3});
    // The test expects as many entries as the third argument of hear: the message, then the tap
    // sound.
    EXPECT_EQ(hear('m', 0, 2), (Heard{"soldier moved from C3 to D4", "play:tap.ogg"}));
    EXPECT_EQ(state.cell(4, 3), 'w');
    EXPECT_EQ(state.move_stack(), std::vector<std::string>{"soldier moved from C3 to D4"});
    // Moving passes the turn to the other side.
    EXPECT_FALSE(state.is_players_turn());
}

TEST_F(Play, TwoLegCapture) {
    start_game(1, 0);
    // A white soldier at B2 and black soldiers at C3 and E5. The first leg jumps C3 to land on D4,
    // and the second jumps E5 to land on F6.
    set_position({"........", "........", "........", "....b...", "........", "..b.....",
                  ".w......", "........"},
                 {6, 1});
    EXPECT_EQ(hear('m'), Heard{"white soldier selected for capture."});
    put_cursor({4, 3});
    EXPECT_EQ(hear('m', 0, 3),
              (Heard{"white captures soldier at C3 by moving B2 to D4", "play:capture.ogg",
                     "white captured. Continue capturing with the same soldier."}));
    put_cursor({2, 5});
    const Heard last_leg = hear('m', 0, 3);
    // On the last leg the sound follows "soldier captured.", unlike the first leg, where it comes
    // before the prompt to continue.
    EXPECT_EQ(last_leg, (Heard{"white captures soldier at E5 by moving D4 to F6",
                               "soldier captured.", "play:capture.ogg"}));
    EXPECT_EQ(state.scores(), (Scores{0, 2}));
    EXPECT_EQ(state.cell(2, 5), 'w');
    // E5, row 3 column 4, is empty once its soldier is taken.
    EXPECT_EQ(state.cell(3, 4), '.');
}

// A game left with q in the middle of a chain leaves nothing selected in the next one,
// however that one starts.
TEST_F(Play, EveryNewBoardStartsWithNothingSelected) {
    const auto new_offline_game = [&] {
        state.set_mode(Mode::offline);
        state.set_wantturn(true);
        dialogs.then_close(wxID_OK);
        frame->prepare_board(variant_record(0));
        frame->board();
    };
    // What "Load Game." does once the file is read.
    const auto loaded_game = [&] {
        state.set_mode(Mode::offline);
        state.set_wantturn(true);
        frame->prepare_board(variant_record(0));
        state.set_turn(Turn::white);
        state.set_cursor(0, 0);
        frame->board(true);
    };
    const auto online_game = [&] {
        state.set_mode(Mode::online);
        state.set_wantturn(true);
        dialogs.then_close(wxID_OK);
        frame->start_board(variant_record(0));
    };
    // Each way a board can begin, tried after a game was left in the middle of a chain.
    const std::vector<std::pair<const char*, std::function<void()>>> set_ups = {
        {"new offline game", new_offline_game},
        {"loaded game", loaded_game},
        {"online game", online_game},
    };

    start_game(1, 0);
    for (const auto& [name, set_up] : set_ups) {
        SCOPED_TRACE(name);
        set_position({"........", "........", "........", "....b...", "........", "..b.....",
                      ".w......", "........"},
                     {6, 1});
        EXPECT_EQ(hear('m'), Heard{"white soldier selected for capture."});
        put_cursor({4, 3});
        EXPECT_EQ(hear('m', 0, 3).back(),
                  "white captured. Continue capturing with the same soldier.");
        // Answers Yes to the dialog that q brings up, so the game is left for the menu.
        dialogs.then_close(wxID_YES);
        press('q');
        ASSERT_TRUE(pump_until([&] { return frame->menu_list() != nullptr; }));

        set_up();
        // The set-up may show dialogs first, so both the dialogs and the board must be done.
        ASSERT_TRUE(pump_until([&] { return dialogs.done() && frame->board_grid() != nullptr; }));
        EXPECT_TRUE(state.movement().empty());
        put_cursor({5, 2});
        EXPECT_EQ(hear('m'), Heard{"white soldier selected for move."});
        // A second m on the selected piece cancels, which shows that the first selection was
        // fresh.
        EXPECT_EQ(hear('m'), Heard{"Movement cancelled."});
    }
}

}  // namespace
}  // namespace vorlan::test
