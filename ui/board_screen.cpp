// The board screen: the grid of squares, the start of a game, and leaving it with q.
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

#include "online/client_lines.hpp"
#include "ui/accessible_name.hpp"
#include "ui/announcements.hpp"
#include "ui/mywin.hpp"

namespace vorlan {
namespace {

// The grid shows the position of the moment the screen is built; announcements read the
// shared board, so later moves leave the cells as they are.
wxGrid* make_grid(wxWindow* parent, const Board& cells, int size) {
    const wxString name = "The Vorlan board.";
    auto* grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS,
                            name);
    // Only the inner window that takes the focus carries the name for screen readers: a
    // named grid around it would have the name read twice.
    set_accessible_name(grid->GetGridWindow(), name);
    grid->CreateGrid(static_cast<int>(cells.size()), static_cast<int>(cells.size()));
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            grid->SetReadOnly(r, c);
            grid->SetCellTextColour(r, c, "red");
            grid->SetCellBackgroundColour(r, c, (r + c) % 2 == 1 ? "black" : "white");
            grid->SetCellValue(r, c, wxString(cells.at(r).at(c)));
        }
    }
    return grid;
}

}  // namespace

int Mywin::board_size() const {
    return static_cast<int>(state.gamemode().value().required_size());
}

void Mywin::board(bool loaded) {
    panel = new wxPanel(this);
    panel->SetBackgroundColour("white");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int size = board_size();
    grid = make_grid(panel, state.board(), size);
    sizer->Add(grid);
    panel->SetSizer(sizer);
    grid->SetFocus();
    grid->Bind(wxEVT_GRID_SELECT_CELL, &Mywin::guarded<&Mywin::OnCellChange>, this);
    showpanel(panel);
    bindkeys();
    if (!loaded) announce_new_game();
    new_computer_opponent();
    start_computer_turn_if_due();
}

void Mywin::announce_new_game() {
    state.set_turn(Turn::white);
    const bool white = state.wantturn().value();
    wxMessageBox(white ? "You are white. Your move." : "You are black. White moves first.",
                 "Game info:", wxOK | wxICON_INFORMATION, this);
    if (!grid) return;  // the game server took the player to the main menu meanwhile
    // Row 7 or column 7, or the last one on a smaller board, which a server may send.
    const int seven = std::min(7, board_size() - 1);
    if (white)
        set_cursor(seven, 0);
    else
        set_cursor(0, seven);
}

void Mywin::back(wxCommandEvent&) {
    if (wxMessageBox("Are you sure you wish to quit?", "Confirmation.", wxYES_NO, this) != wxYES)
        return;
    // The computer may have ended the game while the question was open.
    if (!grid) return;
    if (state.mode() == Mode::online) tell_server_quit();
    stop_computer_turn();
    leave_screen();
    mainmenu();
}

// A server that has gone cannot be told; the player leaves the board all the same.
void Mywin::tell_server_quit() {
    try {
        send_client_line(state, quit_line);
    } catch (const SendFailed&) {
    }
}

}  // namespace vorlan
