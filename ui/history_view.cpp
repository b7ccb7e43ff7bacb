// The move history: the game's move list in a read-only text view over the hidden board
// screen, and the way back to the board.
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "i18n/sentences.hpp"
#include "ui/accessible_name.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {
namespace {

// One sentence a line, no line end after the last.
wxString history_text(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& move : moves) {
        if (!text.empty()) text += '\n';
        text += translated(move);
    }
    return wxString::FromUTF8(text);
}

}  // namespace

// The view shows the list as it is now; later moves do not change it. With no keys of its
// own installed, the board's commands do nothing while it is shown.
void Mywin::move_history(wxCommandEvent&) {
    panel->Hide();
    historypanel = new wxPanel(this);
    historypanel->SetBackgroundColour("white");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text =
        new wxTextCtrl(historypanel, wxID_ANY, history_text(state.move_stack()), wxDefaultPosition,
                       wxSize(900, 900), wxTE_READONLY | wxTE_MULTILINE);
    set_accessible_name(text, wx_tr("Movement history."));
    sizer->Add(text, 1, wxALIGN_LEFT | wxALL, 5);
    auto* done = new wxButton(historypanel, wxID_ANY, wx_tr("Done."));
    done->Bind(wxEVT_BUTTON, &Mywin::guarded<&Mywin::backboard>, this);
    sizer->Add(done, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
    historypanel->SetSizer(sizer);
    showpanel(historypanel);
    text->SetFocus();
    unbind_keys();
    SetAcceleratorTable(wxAcceleratorTable());
}

// When the board screen was left while the view was open, and no screen has replaced the
// view yet, there is no board to go back to: the player goes to the main menu.
void Mywin::backboard(wxCommandEvent&) {
    close_history_view();
    if (!grid) {
        mainmenu();
        return;
    }
    showpanel(panel);
    bindkeys();
    grid->SetFocus();
    announce_cursor_square();
}

void Mywin::backb(wxCommandEvent& event) {
    if (text_control_has_focus()) backboard(event);
}

void Mywin::close_history_view() {
    if (!historypanel) return;
    wxPanel* old = historypanel;
    historypanel = nullptr;
    retire(old);
}

}  // namespace vorlan
