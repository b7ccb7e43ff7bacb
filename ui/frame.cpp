// The frame itself: construction, showing a screen, leaving one, and closing.
#include <gtk/gtk.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "ui/accessible_name.hpp"
#include "ui/mywin.hpp"
#include "ui/post_if_alive.hpp"

namespace vorlan {

Mywin::Mywin(wxWindow* parent, const wxString& title, GameState& state, PlayerVoice& voice)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(850, 850), wxDEFAULT_FRAME_STYLE),
      state(state),
      voice(voice) {
    // Every change of the board, by either thread, reaches the board screen's cells.
    state.watch_board([this] { board_changed(); });
    set_accessible_name(this, "Vorlan");
    name_message_boxes_by_title();
    // Realized before it is first shown, so that it is sized by then. Otherwise the window
    // manager can activate it while the toolkit still reports it as not on screen; a screen
    // reader ignores that activation and reads the main menu's first item alone, without the
    // window and the list.
    gtk_widget_realize(GetHandle());
    mainmenu();
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { endit(); });
}

// The computer's turn is stopped before the board is no longer watched, so that no change
// it makes calls a frame that has gone.
Mywin::~Mywin() {
    stop_computer_turn();
    state.watch_board({});
}

// The frame's sizer holds only the shown panel, so that the frame fits the screen it shows
// even while the panel it has left still exists, hidden. Any other screen replaces the
// move history, which belongs to the board screen.
void Mywin::showpanel(wxPanel* new_panel) {
    if (new_panel != historypanel) close_history_view();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new_panel, 1, wxEXPAND);
    SetSizer(sizer);
    new_panel->Show();
    new_panel->Fit();
    new_panel->Layout();
    new_panel->Update();
    Show();
    Fit();
    Update();
    Refresh();
    Center();
}

// Destroy() only schedules the deletion, and the poll timer would go on firing until then.
// Work handed back to the frame meanwhile is dropped (post_if_alive).
bool Mywin::Destroy() {
    stop_timer();
    return wxFrame::Destroy();
}

void Mywin::endit() {
    stop_computer_turn();
    Destroy();
}

void Mywin::leave_screen() {
    if (!panel) return;
    wxPanel* old = panel;
    panel = nullptr;
    menu = nullptr;
    grid = nullptr;
    info1 = nullptr;
    sum = nullptr;
    retire(old);
}

// A screen that is left is hidden at once and destroyed only when the next one is left. A
// screen reader reads the new screen's focus against the widget that had the focus before:
// when that widget is gone by then, it reads only the focused item, without the list or
// board around it. The destruction is queued, as the handler running may belong to it.
void Mywin::retire(wxWindow* screen) {
    if (retired && retired != screen) {
        wxWindow* const older = retired;
        post_if_alive(older, [older] { older->Destroy(); });
    }
    retired = screen;
    screen->Hide();
}

}  // namespace vorlan
