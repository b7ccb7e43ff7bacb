// The keys that ask about the position and the game; each speaks one answer.
#include "rules/attack_query.hpp"
#include "ui/announcements.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {

void Mywin::squarename(wxCommandEvent&) {
    // The square under the cursor, from the state's x and y; its content is read by the square's
    // row and column.
    const Square square{state.x(), state.y()};
    voice.speak(square_content(square, state.cell(square.row, square.col)));
}

void Mywin::squarecolor(wxCommandEvent&) {
    const int size = board_size();
    voice.speak(square_name(size, state.x(), state.y()));
}

void Mywin::scores(wxCommandEvent&) { voice.speak(scores_text(state.scores())); }

void Mywin::turn(wxCommandEvent&) { voice.speak(turn_text(state.turn(), state.wantturn())); }

void Mywin::repeat(wxCommandEvent&) {
    // When lastsaid() holds no text yet, a fixed translated sentence is spoken instead; unlike the
    // other keys, this one passes two further false arguments to speak.
    voice.speak(voice.lastsaid().value_or(tr("I've yet to say anything.")), false, false);
}

void Mywin::lmove(wxCommandEvent&) { voice.speak(last_move_text(state.lastmove())); }

void Mywin::attacked_by(wxCommandEvent&) { voice.speak(vorlan::attacked_by(state)); }

}  // namespace vorlan
