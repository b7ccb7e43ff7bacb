// The computer's turn on the frame's worker thread, and the end of the game that it reaches.
#include <wx/panel.h>

#include "ui/mywin.hpp"
#include "ui/post_if_alive.hpp"

namespace vorlan {

// Also joins a turn that is still finishing, so that no turn uses the opponent it replaces.
void Mywin::new_computer_opponent() {
    worker.stop_and_join();
    ai = std::make_unique<AI>(5);
}

// The computer moves when `turn`, taken as a truth value, differs from `wantturn`.
void Mywin::start_computer_turn_if_due() {
    if (state.mode() != Mode::offline) return;
    if ((state.turn().value() != Turn::black) != state.wantturn().value()) start_computer_turn();
}

// The turn reaches the GUI thread only as work for the board screen it was started on: a
// game ending that arrives when that screen has gone, or is no longer the one shown, is
// dropped.
void Mywin::start_computer_turn() {
    wxWindow* const board_screen = panel;
    auto leave_board = [this, board_screen, screen = WindowRef(board_screen)] {
        post_if_alive(screen, [this, board_screen] { end_finished_game(board_screen); });
    };
    worker.start(ComputerTurn{state, *ai, voice, relay, leave_board, *turn_clock});
}

void Mywin::stop_computer_turn() { worker.stop_and_join(); }

void Mywin::end_finished_game(const wxWindow* board_screen) {
    if (static_cast<const wxWindow*>(panel) != board_screen) return;
    leave_screen();
    mainmenu();
}

}  // namespace vorlan
