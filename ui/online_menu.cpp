// The online menu: a new game, joining a friend's game, logging in, or leaving.
#include <wx/dataview.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "online/client_lines.hpp"
#include "ui/list_control.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {

namespace {

// Kept only marked; tr translates it when the question is asked, so the current language is used.
constexpr const char* join_question =
    tr_mark("Please enter the number code of the game you wish to join.");

// The activated item's place in the list.
int activated_item(const wxDataViewEvent& event) {
    // The cast holds because send_data is bound only on info1, a wxDataViewListCtrl.
    auto* list = static_cast<wxDataViewListCtrl*>(event.GetEventObject());
    return list->ItemToRow(event.GetItem());
}

}  // namespace

// start_timer ends any earlier poll first, so the pump ticks through okread for as long as the
// menu is shown.
void Mywin::show_menu() {
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    panel->SetBackgroundColour("white");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    info1 = make_list(panel, wx_tr("Please choose one of the following."), wx_tr("Main menu."),
                      // TRANSLATORS: "Login" gives the server the player's name.
                      {tr("New Game."), tr("Join Game."), tr("Login"), tr("Exit.")});
    sizer->Add(info1, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
    info1->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &Mywin::guarded<&Mywin::send_data>, this);
    panel->SetSizer(sizer);
    showpanel(panel);
    info1->SetFocus();
    start_timer(&Mywin::guarded<&Mywin::okread>);
}

void Mywin::send_data(wxDataViewEvent& event) {
    // Rows 0 to 3 follow the order of the entries in show_menu; any other row only sets the mode.
    const int item = activated_item(event);
    state.set_mode(Mode::online);
    if (item == 0) {
        send_client_line(state, new_game_line);
        leave_screen();
        wait_screen();
    } else if (item == 1) {
        // The menu is left only after the line is sent; if sending throws, the player stays on the
        // menu.
        send_client_line(state, join_line(ask(std::string_view(tr(join_question)))));
        leave_screen();
        waitscreen2();
    } else if (item == 2) {
        // Login keeps the menu on screen; only the line is sent.
        send_client_line(state, login_line);
    } else if (item == 3) {
        end_online_play();
    }
}

}  // namespace vorlan
