// The screens that show one line while the player waits: connecting, and waiting for the
// friend (host or joiner), whose keys ask for the game's code or leave.
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "online/client_lines.hpp"
#include "ui/accessible_name.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {

namespace {

wxTextCtrl* make_notice_field(wxWindow* parent, const wxString& text, const wxString& name) {
    auto* field =
        new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    field->SetFont(wxFont(12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    // Wide enough to show the whole text to those who read the screen.
    field->SetMinSize(wxSize(field->GetTextExtent(text + "  ").x, -1));
    // A screen reader reads a field's name and then its text: a name that is the text itself
    // is kept as the window name only, so that the text is read once.
    if (name == text)
        field->SetName(name);
    else
        set_accessible_name(field, name);
    return field;
}

}  // namespace

void Mywin::show_notice(const wxString& text, const wxString& name) {
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    panel->SetBackgroundColour("white");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sum = make_notice_field(panel, text, name);
    sizer->Add(sum, 1, wxALIGN_LEFT | wxALL, 5);
    panel->SetSizer(sizer);
    showpanel(panel);
    sum->SetFocus();
}

void Mywin::wait_screen() {
    show_waiting_screen(
        wx_tr("We are waiting for a friend! Press c to hear your code, or press q to quit, "
              "otherwise, just hold until your friend arrives."));
}

void Mywin::waitscreen2() {
    show_waiting_screen(
        wx_tr("We are waiting for your friend to choose a mode and begin the game."));
}

void Mywin::show_waiting_screen(const wxString& text) {
    show_notice(text, wx_tr("Please Wait."));
    install_keys({{0, 99, &Mywin::guarded<&Mywin::code>},         // c
                  {0, 113, &Mywin::guarded<&Mywin::sendquit>}});  // q
}

void Mywin::code(wxCommandEvent&) { send_client_line(state, code_line); }

// The screen stays: the server's "mainmenu" takes the player back. A server that can no
// longer be written to will never send it, so the player is taken back at once.
void Mywin::sendquit(wxCommandEvent&) {
    if (wxMessageBox(wx_tr("Are you sure you wish to quit?"), wx_tr("Confirmation."), wxYES_NO,
                     this) != wxYES)
        return;
    try {
        send_client_line(state, quit_line);
        quit_sent = true;
    } catch (const SendFailed&) {
        end_online_play();
    }
}

}  // namespace vorlan
