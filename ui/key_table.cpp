// The board screen's keys: every command is a menu command on the frame, reached through
// the frame's accelerator table.
#include <wx/accel.h>

#include "ui/mywin.hpp"

namespace vorlan {

const std::vector<Mywin::KeyEntry>& Mywin::key_table() {
    static const std::vector<KeyEntry> table = {
        {0, WXK_UP, &Mywin::guarded<&Mywin::upa>},
        {0, WXK_DOWN, &Mywin::guarded<&Mywin::downa>},
        {0, WXK_LEFT, &Mywin::guarded<&Mywin::lefta>},
        {0, WXK_RIGHT, &Mywin::guarded<&Mywin::righta>},
        {0, 115, &Mywin::guarded<&Mywin::squarename>},  // s
        {0, 99, &Mywin::guarded<&Mywin::squarecolor>},  // c
        {0, 113, &Mywin::guarded<&Mywin::back>},        // q
        {0, 114, &Mywin::guarded<&Mywin::repeat>},      // r
        {0, 109, &Mywin::guarded<&Mywin::move>},        // m
        {0, 108, &Mywin::guarded<&Mywin::lmove>},       // l
        {0, 97, &Mywin::guarded<&Mywin::attacked_by>},  // a
        {wxACCEL_ALT, WXK_RIGHT, &Mywin::guarded<&Mywin::npiece>},
        {wxACCEL_ALT, WXK_LEFT, &Mywin::guarded<&Mywin::ppiece>},
        {wxACCEL_CTRL, 115, &Mywin::guarded<&Mywin::savegame>},        // Ctrl+s
        {wxACCEL_CTRL, 101, &Mywin::guarded<&Mywin::print_movestack>},  // Ctrl+e
        {0, 84, &Mywin::guarded<&Mywin::turn>},          // T
        {0, 68, &Mywin::guarded<&Mywin::scores>},        // D
        {0, 72, &Mywin::guarded<&Mywin::move_history>},  // H
        {0, WXK_ESCAPE, &Mywin::guarded<&Mywin::backb>},
    };
    return table;
}

void Mywin::bindkeys() {
    std::vector<KeyEntry> keys = key_table();
    if (state.mode() == Mode::online)
        keys.push_back({wxACCEL_CTRL, 99, &Mywin::guarded<&Mywin::chat>});  // Ctrl+c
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
