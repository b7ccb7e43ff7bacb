// The board screen's keys: every command is a menu command on the frame, reached through
// the frame's accelerator table. Each cuts off the game's speech before its handler runs.
#include <wx/accel.h>

#include "ui/mywin.hpp"

namespace vorlan {

const std::vector<Mywin::KeyEntry>& Mywin::key_table() {
    static const std::vector<KeyEntry> table = {
        {0, WXK_UP, &Mywin::board_key<&Mywin::upa>},
        {0, WXK_DOWN, &Mywin::board_key<&Mywin::downa>},
        {0, WXK_LEFT, &Mywin::board_key<&Mywin::lefta>},
        {0, WXK_RIGHT, &Mywin::board_key<&Mywin::righta>},
        {0, 115, &Mywin::board_key<&Mywin::squarename>},  // s
        {0, 99, &Mywin::board_key<&Mywin::squarecolor>},  // c
        {0, 113, &Mywin::board_key<&Mywin::back>},        // q
        {0, 114, &Mywin::board_key<&Mywin::repeat>},      // r
        {0, 109, &Mywin::board_key<&Mywin::move>},        // m
        {0, 108, &Mywin::board_key<&Mywin::lmove>},       // l
        {0, 97, &Mywin::board_key<&Mywin::attacked_by>},  // a
        {wxACCEL_ALT, WXK_RIGHT, &Mywin::board_key<&Mywin::npiece>},
        {wxACCEL_ALT, WXK_LEFT, &Mywin::board_key<&Mywin::ppiece>},
        {wxACCEL_CTRL, 115, &Mywin::board_key<&Mywin::savegame>},         // Ctrl+s
        {wxACCEL_CTRL, 101, &Mywin::board_key<&Mywin::print_movestack>},  // Ctrl+e
        {0, 84, &Mywin::board_key<&Mywin::turn>},                         // T
        {0, 68, &Mywin::board_key<&Mywin::scores>},                       // D
        {0, 72, &Mywin::board_key<&Mywin::move_history>},                 // H
        {0, WXK_ESCAPE, &Mywin::board_key<&Mywin::backb>},
    };
    return table;
}

void Mywin::bindkeys() {
    std::vector<KeyEntry> keys = key_table();
    if (state.mode() == Mode::online)
        keys.push_back({wxACCEL_CTRL, 99, &Mywin::board_key<&Mywin::chat>});  // Ctrl+c
    install_keys(keys);
}

// Each run takes fresh identifiers; those of the table it replaces are unbound and given
// back, so that rebuilding the screen leaves nothing behind.
void Mywin::install_keys(const std::vector<KeyEntry>& keys) {
    unbind_keys();
    std::vector<wxAcceleratorEntry> entries;
    for (const KeyEntry& key : keys) {
        const int id = NewControlId();
        Bind(wxEVT_MENU, key.handler, this, id);
        bound_keys.push_back({id, key.handler});
        entries.emplace_back(key.flags, key.code, id);
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void Mywin::unbind_keys() {
    for (const BoundKey& key : bound_keys) {
        Unbind(wxEVT_MENU, key.handler, this, key.id);
        UnreserveControlId(key.id);
    }
    bound_keys.clear();
}

}  // namespace vorlan
