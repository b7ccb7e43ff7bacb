// Reaching the game server: the connecting screen, the connection thread, and the poll
// timer that waits for its result.
#include <wx/msgdlg.h>

#include <string>

#include "online/connect_attempt.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"
#include "vorlan/settings.hpp"

namespace vorlan {

void Mywin::connect() {
    pump.close();  // a new connection replaces the earlier one
    stop_timer();
    lost_connection_untold = false;
    quit_sent = false;
    show_notice(wx_tr("Connecting to server. Please wait!"),
                wx_tr("Connecting to server. Please wait!"));
    connection_thread = std::jthread();  // the earlier attempt has ended; wait for its thread
    attempt = std::make_shared<ConnectAttempt>();
    connection_thread = std::jthread(
        [this, attempt = attempt](std::stop_token stop) { connect2(std::move(stop), *attempt); });
    start_timer(&Mywin::guarded<&Mywin::okay>);
}

// On the connection thread.
void Mywin::connect2(std::stop_token stop, ConnectAttempt& attempt) {
    std::stop_callback abort_when_stopped(stop, [&attempt] { attempt.abort(); });
    attempt.run(state, std::string(settings::server_host), settings::server_port);
    if (attempt.state() == ConnectState::failed)
        post_if_alive(frame_ref, [this] { report_connect_failure(); });
}

void Mywin::report_connect_failure() {
    wxMessageBox(
        wx_tr("Unable to connect to the server. Please check your connection and try again."),
        wx_tr("Error!"), wxOK | wxICON_INFORMATION, this);
}

void Mywin::okay(wxTimerEvent&) {
    const ConnectState result = attempt->state();
    if (result == ConnectState::connecting) return;
    stop_timer();
    leave_screen();
    if (result == ConnectState::failed) return mainmenu();
    pump.attach(attempt->connection());
    show_menu();
}

// One poll timer serves both waits; starting it for one handler ends the other.
void Mywin::start_timer(TimerHandler handler) {
    stop_timer();
    Bind(wxEVT_TIMER, handler, this, timer.GetId());
    timer_handler = handler;
    timer.Start(poll_period_ms);
}

void Mywin::stop_timer() {
    timer.Stop();
    if (timer_handler) Unbind(wxEVT_TIMER, timer_handler, this, timer.GetId());
    timer_handler = nullptr;
}

}  // namespace vorlan
