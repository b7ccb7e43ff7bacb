// The real frame on a fresh shared state, with a recording voice and a dialog script.
#pragma once

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "rules/game_state.hpp"
#include "tests/support/gui/gui_test.hpp"
#include "ui/mywin.hpp"

class wxGrid;

namespace vorlan::test {

// The cell texts of a board grid, row by row.
Board cells_of(const wxGrid& grid);

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Offline Game from the main menu: the colour and variant dialogs answered by moving
    // down to `colour_row` and `variant_row` and pressing Enter, the start message closed.
    // Returns once the start square has been announced.
    void start_game(int colour_row, int variant_row);
    // Replaces the position on the board after the game has started; the cursor is set to
    // `cursor` (announced) and what was heard so far is forgotten.
    void set_position(const Board& board, Square cursor);
    // Moves the cursor as a click on the square would; what was heard so far is forgotten.
    void put_cursor(Square square);
    // Presses a key on the board and returns the `count` things heard after it.
    std::vector<std::string> hear(int key, int modifiers = 0, std::size_t count = 1);
    Square cursor() const;
    // Waits a while for the board screen's cells to show the shared board.
    ::testing::AssertionResult cells_show_board();

    GameState state;
    RecordingVoice<PlayerVoice> voice;
    DialogScript dialogs;
    Mywin* frame = nullptr;
    wxWeakRef<Mywin> alive;
};

}  // namespace vorlan::test
