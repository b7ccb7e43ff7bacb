// The online client's side of the window: the receive pump's tick, what the pump and the
// set-ups ask of the frame, the chat key and the end of an online turn.
#include <wx/msgdlg.h>

#include "online/client_lines.hpp"
#include "online/online_setup.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {

// The timer is re-armed, as a single shot, before each pass. A pass that opens a dialog then
// leaves the timer free to fire in the dialog's loop and run the passes that come meanwhile;
// a repeating timer stays busy with the waiting pass until the dialog closes.
// A lost connection is told at the first tick that no dialog's loop runs: this one is then
// the only handler running.
void Mywin::okread(wxTimerEvent&) {
    timer.StartOnce(poll_period_ms);
    if (!lost_connection_untold) pump.tick();
    if (lost_connection_untold && handlers_running == 1) tell_connection_lost();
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
        const Running running(handlers_running);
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

// The pump has closed the connection already.
void Mywin::connection_lost() { lost_connection_untold = true; }

// As after a failed connection: a message box, then the main menu, the receive timer
// stopped. A player who asked to leave a waiting screen is taken to the main menu without
// it, and one who has left the online board already hears nothing more of that game.
void Mywin::tell_connection_lost() {
    lost_connection_untold = false;
    stop_timer();
    if (!on_online_screen()) return;
    if (!quit_sent)
        wxMessageBox(wx_tr("The connection to the game server was lost."), wx_tr("Error!"),
                     wxOK | wxICON_INFORMATION, this);
    if (frame_ref.get()) leave_to_main_menu();  // unless the window was closed meanwhile
}

// The online menu, a waiting screen, or an online game's board (also behind its move
// history).
bool Mywin::on_online_screen() const {
    return info1 || sum || (grid && state.mode() == Mode::online);
}

void Mywin::start_board(const RulesRecord& rules) {
    stop_computer_turn();
    prepare_board(rules);
    board();
}

void Mywin::chat(wxCommandEvent&) { vorlan::chat(state, *this); }

void Mywin::update_state() { vorlan::update_state(state); }

}  // namespace vorlan
