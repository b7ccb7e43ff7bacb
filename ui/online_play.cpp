// The online client's side of the window: the receive pump's tick, what the pump and the
// set-ups ask of the frame, the chat key and the end of an online turn.
#include <wx/msgdlg.h>

#include "online/client_lines.hpp"
#include "online/online_setup.hpp"
#include "ui/mywin.hpp"

namespace vorlan {

// The timer is re-armed, as a single shot, before each pass. A pass that opens a dialog then
// leaves the timer free to fire in the dialog's loop and run the passes that come meanwhile;
// a repeating timer stays busy with the waiting pass until the dialog closes.
void Mywin::okread(wxTimerEvent&) {
    timer.StartOnce(poll_period_ms);
    pump.tick();
}

void Mywin::speak(std::string_view text, bool interrupt, bool store) {
    voice.speak(text, interrupt, store);
}

void Mywin::play(std::string_view sound) { voice.play(sound); }

std::string Mywin::ask(std::string_view question) {
    return ask(wxString::FromUTF8(question.data(), question.size())).utf8_string();
}

bool Mywin::queue_message(std::string_view text, std::string_view caption) {
    if (message_boxes >= max_message_boxes) return false;
    ++message_boxes;
    post_if_alive(frame_ref, [this, text = wxString::FromUTF8(text.data(), text.size()),
                              caption = wxString::FromUTF8(caption.data(), caption.size())] {
        wxMessageBox(text, caption, wxOK | wxICON_INFORMATION, this);
        --message_boxes;
    });
    return true;
}

void Mywin::leave_to_main_menu() {
    stop_timer();
    stop_computer_turn();
    leave_screen();
    mainmenu();
}

// Closes the connection and its pump, as the server's "mainmenu" does.
void Mywin::end_online_play() {
    pump.close();
    leave_to_main_menu();
}

void Mywin::start_board(const RulesRecord& rules) {
    stop_computer_turn();
    prepare_board(rules);
    board();
}

void Mywin::chat(wxCommandEvent&) { vorlan::chat(state, *this); }

void Mywin::update_state() { vorlan::update_state(state); }

}  // namespace vorlan
