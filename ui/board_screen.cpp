// The board screen: the grid of squares, the start of a game, and leaving it with q.
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <climits>
#include <string>

#include "online/client_lines.hpp"
#include "ui/accessible_name.hpp"
#include "ui/announcements.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {
namespace {

// Rewrites the cells whose text is not the board's, then has the block that holds them
// repainted once: a batch of the grid would repaint all of it. Writing a cell raises no
// select-cell event and leaves the cursor, the read-only flags and the colours as they are.
// A square that only one of the two has is left alone.
void write_cells(wxGrid& grid, const Board& cells) {
    wxGridTableBase& table = *grid.GetTable();
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;  // the cells written
    const int rows = std::min(grid.GetNumberRows(), static_cast<int>(cells.size()));
    for (int r = 0; r < rows; ++r) {
        const std::string& row = cells[static_cast<std::size_t>(r)];
        const int cols = std::min(grid.GetNumberCols(), static_cast<int>(row.size()));
        for (int c = 0; c < cols; ++c) {
            const wxString text(row[static_cast<std::size_t>(c)]);
            if (table.GetValue(r, c) == text) continue;
            table.SetValue(r, c, text);
            top = std::min(top, r);
            left = std::min(left, c);
            bottom = std::max(bottom, r);
            right = std::max(right, c);
        }
    }
    if (bottom >= 0) grid.RefreshBlock(top, left, bottom, right);
}

// Labels the rows and columns as the squares are named, which puts row 1 at the bottom.
void label_grid(wxGrid& grid, int size) {
    for (int i = 0; i < size; ++i) {
        grid.SetRowLabelValue(i, wxString::Format("%d", row_number(size, i)));
        grid.SetColLabelValue(i, wxString(column_letter(i)));
    }
}

// Gives the grid `size` rows and columns, labelled for that size; the squares it gains are
// read-only and coloured as a board's.
void shape_grid(wxGrid& grid, int size) {
    const int had = grid.GetNumberRows();
    if (size < had) {
        grid.DeleteRows(size, had - size);
        grid.DeleteCols(size, had - size);
    } else if (size > had) {
        grid.AppendRows(size - had);
        grid.AppendCols(size - had);
    }
    for (int r = 0; r < size; ++r) {
        for (int c = r < had ? had : 0; c < size; ++c) {
            grid.SetReadOnly(r, c);
            grid.SetCellTextColour(r, c, "red");
            grid.SetCellBackgroundColour(r, c, (r + c) % 2 == 1 ? "black" : "white");
        }
    }
    label_grid(grid, size);
}

wxGrid* make_grid(wxWindow* parent, const Board& cells) {
    const wxString name = wx_tr("The Vorlan board.");
    auto* grid =
        new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, name);
    // Only the inner window that takes the focus carries the name for screen readers: a
    // named grid around it would have the name read twice.
    set_accessible_name(grid->GetGridWindow(), name);
    grid->CreateGrid(0, 0);
    shape_grid(*grid, static_cast<int>(cells.size()));
    write_cells(*grid, cells);
    return grid;
}

}  // namespace

int Mywin::board_size() const { return static_cast<int>(state.gamemode().value().required_size()); }

// Any thread. At most one refresh waits: it reads the board when it runs, so it shows every
// change made until then. One dropped with the frame leaves the flag set; nothing is shown
// any more by then.
void Mywin::board_changed() {
    if (board_refresh_queued.exchange(true)) return;
    post_if_alive(frame_ref, [this] {
        board_refresh_queued.store(false);
        show_board();
    });
}

// The shown board screen's cells follow the shared board; with no board screen shown,
// there is nothing to follow it.
// A received record may bring a board of another size: the grid takes it, and the cursor
// stays on the board. A cursor off the smaller board moves first, so the grid never moves
// it itself, and its new square is announced once.
void Mywin::show_board() {
    if (!grid || !state.has_board()) return;
    const Board cells = state.board();
    const int size = static_cast<int>(cells.size());
    if (grid->GetNumberRows() != size) {
        if (size > 0 && std::max(state.x(), state.y()) >= size)
            set_cursor(std::min(state.x(), size - 1), std::min(state.y(), size - 1));
        shape_grid(*grid, size);
    }
    write_cells(*grid, cells);
}

void Mywin::board(bool loaded) {
    // Every game starts here, new, loaded or online: nothing left selected by the last one.
    state.set_movement({});
    panel = new wxPanel(this);
    panel->SetBackgroundColour("white");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    grid = make_grid(panel, state.board());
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
    wxMessageBox(
        white ? wx_tr("You are white. Your move.") : wx_tr("You are black. White moves first."),
        wx_tr("Game info:"), wxOK | wxICON_INFORMATION, this);
    if (!grid) return;  // the game server took the player to the main menu meanwhile
    // Row 7 or column 7, or the last one on a smaller board, which a server may send.
    const int seven = std::min(7, board_size() - 1);
    if (white)
        set_cursor(seven, 0);
    else
        set_cursor(0, seven);
}

void Mywin::back(wxCommandEvent&) {
    if (wxMessageBox(wx_tr("Are you sure you wish to quit?"), wx_tr("Confirmation."), wxYES_NO,
                     this) != wxYES)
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
