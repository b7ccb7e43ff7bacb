// The keys of the game's record: the history view, the move-list export and saving are
// added with them; until then their keys do nothing.
#include "ui/mywin.hpp"

namespace vorlan {

void Mywin::savegame(wxCommandEvent&) {}
void Mywin::print_movestack(wxCommandEvent&) {}
void Mywin::move_history(wxCommandEvent&) {}
void Mywin::backb(wxCommandEvent&) {}

}  // namespace vorlan
