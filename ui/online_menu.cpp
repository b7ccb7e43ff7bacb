// The online menu: a new game, joining a friend's game, logging in, or leaving.
#include <wx/dataview.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "online/client_lines.hpp"
#include "ui/list_control.hpp"
#include "ui/mywin.hpp"

namespace vorlan {

namespace {

constexpr std::string_view join_question =
    "Please enter the number code of the game you wish to join.";

wxString activated_text(const wxDataViewEvent& event) {
    auto* list = static_cast<wxDataViewListCtrl*>(event.GetEventObject());
    return list->GetTextValue(list->ItemToRow(event.GetItem()), 0);
}

}  // namespace

void Mywin::show_menu() {
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    panel->SetBackgroundColour("white");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    info1 = make_list(panel, "Please choose one of the following.", "Main menu.",
                      {"New Game.", "Join Game.", "Login", "Exit."});
    sizer->Add(info1, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
    info1->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &Mywin::guarded<&Mywin::send_data>, this);
    panel->SetSizer(sizer);
    showpanel(panel);
    info1->SetFocus();
    start_timer(&Mywin::guarded<&Mywin::okread>);
}

void Mywin::send_data(wxDataViewEvent& event) {
    const wxString text = activated_text(event);
    state.set_mode(Mode::online);
    if (text == "New Game.") {
        send_client_line(state, new_game_line);
        leave_screen();
        wait_screen();
    } else if (text == "Join Game.") {
        send_client_line(state, join_line(ask(join_question)));
        leave_screen();
        waitscreen2();
    } else if (text == "Login") {
        send_client_line(state, login_line);
    } else if (text == "Exit.") {
        end_online_play();
    }
}

}  // namespace vorlan
