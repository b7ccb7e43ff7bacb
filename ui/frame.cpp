// The frame itself: construction, showing a screen, leaving one, and closing.
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include "ui/accessible_name.hpp"
#include "ui/mywin.hpp"

namespace vorlan {

Mywin::Mywin(wxWindow* parent, const wxString& title, GameState& state, PlayerVoice& voice)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(850, 850),
              wxDEFAULT_FRAME_STYLE),
      state(state),
      voice(voice) {
    set_accessible_name(this, "Vorlan");
    name_message_boxes_by_title();
    mainmenu();
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { endit(); });
}

Mywin::~Mywin() = default;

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

void Mywin::endit() {
    stop_computer_turn();
    Destroy();
}

// The panel is hidden now and destroyed once the next screen has taken the focus: when the
// focused widget vanishes first, a screen reader announces only the new list's first item
// and not the list itself.
void Mywin::leave_screen() {
    if (!panel) return;
    wxWeakRef<wxWindow> old(panel);
    panel = nullptr;
    menu = nullptr;
    grid = nullptr;
    info1 = nullptr;
    sum = nullptr;
    old->Hide();
    CallAfter([old] {
        if (old) old->Destroy();
    });
}

}  // namespace vorlan
