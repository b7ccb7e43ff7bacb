// Moving the cursor over the board. The keys only move the grid's cursor; every change of
// the grid's current cell, whatever caused it, is announced by OnCellChange.
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "ui/announcements.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {

void Mywin::OnCellChange(wxGridEvent& event) {
    state.set_cursor(event.GetRow(), event.GetCol());
    announce_cursor_square();
}

void Mywin::announce_cursor_square() {
    const Square square{state.x(), state.y()};
    const int size = board_size();
    voice.speak(cell_announcement(size, square, state.cell(square.row, square.col)));
}

void Mywin::set_cursor(int x, int y) {
    state.set_cursor(x, y);
    grid->SetGridCursor(x, y);
}

bool Mywin::text_control_has_focus() const {
    const wxWindow* focus = FindFocus();
    return focus && typeid(*focus) == typeid(wxTextCtrl);
}

// At the edge the cursor stays, a tap marks the bump, and the square is set again. The key
// is not passed on: the grid would move its own cursor a second time.
void Mywin::step_cursor(int dx, int dy) {
    if (text_control_has_focus()) return;
    const int last = board_size() - 1;
    const int x = state.x() + dx;
    const int y = state.y() + dy;
    if (x < 0 || x > last || y < 0 || y > last) {
        voice.play("tap.ogg");
        set_cursor(state.x(), state.y());
    } else {
        set_cursor(x, y);
    }
}

void Mywin::upa(wxCommandEvent&) { step_cursor(-1, 0); }
void Mywin::downa(wxCommandEvent&) { step_cursor(+1, 0); }
void Mywin::lefta(wxCommandEvent&) { step_cursor(0, -1); }
void Mywin::righta(wxCommandEvent&) { step_cursor(0, +1); }

void Mywin::jump_to(const PieceJump& jump, const char* wrap_sentence) {
    if (!jump.target) {
        voice.speak(tr("There are no pieces on the board."));
        return;
    }
    if (jump.wrapped) voice.speak(wrap_sentence);
    set_cursor(jump.target->row, jump.target->col);
}

void Mywin::npiece(wxCommandEvent&) {
    jump_to(next_piece(state.board(), {state.x(), state.y()}),
            tr("Wrapping to first item in list."));
}

void Mywin::ppiece(wxCommandEvent&) {
    jump_to(previous_piece(state.board(), {state.x(), state.y()}),
            tr("Wrapping to last item in list."));
}

}  // namespace vorlan
