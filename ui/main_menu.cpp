// The main menu and what its choices do.
#include <wx/dataview.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "rules/variants.hpp"
#include "ui/list_control.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {

void Mywin::mainmenu() {
    // Drops the board screen's key bindings and accelerators, so no board command fires while the
    // menu shows.
    unbind_keys();
    SetAcceleratorTable(wxAcceleratorTable());
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    menu = make_list(panel, wx_tr("Main Menu."), wx_tr("Main Menu."),
                     {tr("Offline Game."), tr("Online Game."), tr("Load Game."), tr("Exit.")});
    row->Add(menu, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
    menu->SetFocus();
    menu->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &Mywin::guarded<&Mywin::am>, this);
    column->Add(row, 0);
    panel->SetSizer(column);
    showpanel(panel);
}

void Mywin::am(wxDataViewEvent& event) {
    auto* list = static_cast<wxDataViewListCtrl*>(event.GetEventObject());
    // The items in the order make_list was given them.
    const int item = list->ItemToRow(event.GetItem());
    // The move list is emptied for every choice, exit included, before the choice runs.
    state.set_move_stack({});
    // Rows follow the order the items were given: 0 offline, 1 online, 2 load, 3 exit.
    if (item == 3)
        endit();
    else if (item == 0)
        offline_game();
    else if (item == 2)
        load_game_choice();
    else if (item == 1) {
        // Only the online choice leaves the menu here. Offline leaves it through prepare_board,
        // and loading leaves it only after the file is read, so a cancelled load keeps the menu.
        leave_screen();
        connect();
    }
}

void Mywin::offline_game() {
    state.set_mode(Mode::offline);
    // Choosing white (1) sets wantturn true, and the computer then moves whenever the turn is
    // black: (black != black) is false, which differs from true.
    state.set_wantturn(choose_color() == 1);
    prepare_board(get_mode());
    board();
}

void Mywin::prepare_board(const RulesRecord& mode) {
    // The qualified name picks the namespace function; unqualified, this member's own name would
    // hide it.
    vorlan::prepare_board(state, mode);
    leave_screen();
}

}  // namespace vorlan
