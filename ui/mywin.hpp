// The game's one window. Every screen is a panel of this frame with its own accelerator
// table; every player action is one of its handlers. The class is split over several
// source files, one per screen or concern.
#pragma once

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <exception>
#include <iostream>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai/turn_worker.hpp"
#include "online/online_window.hpp"
#include "online/receive_pump.hpp"
#include "online/state_relay.hpp"
#include "rules/game_state.hpp"
#include "rules/rules_record.hpp"
#include "ui/platform/player_voice.hpp"
#include "ui/post_if_alive.hpp"

class wxCommandEvent;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxGrid;
class wxGridEvent;
class wxPanel;
class wxTextCtrl;

namespace vorlan {

class ConnectAttempt;
struct PieceJump;

class Mywin : public wxFrame, public OnlineWindow {
  public:
    // Builds the frame and shows the main menu. `state` and `voice` outlive the frame.
    Mywin(wxWindow* parent, const wxString& title, GameState& state, PlayerVoice& voice);
    ~Mywin() override;

    // Screens.
    void showpanel(wxPanel* new_panel);
    bool Destroy() override;
    void endit();
    void mainmenu();
    void prepare_board(const RulesRecord& mode);
    void board(bool loaded = false);
    void bindkeys();

    // Questions to the player: each builds a modal dialog, reads it and destroys it.
    RulesRecord get_mode();
    int choose_color();
    wxString ask(const wxString& msg, const wxString& default_value = "", bool multiline = false);

    // The computer's turn: started when the player's offline turn is over or when the
    // computer moves first; stopped when the player leaves the board or closes the window.
    void start_computer_turn();
    void stop_computer_turn();
    // The clock of the computer's turns from now on (their pauses); it must outlive the frame.
    void use_turn_clock(TurnClock& clock) { turn_clock = &clock; }

    // The end of the player's online turn: the game-state line to the friend.
    void update_state();

    // What the online client asks of the window, on the GUI thread.
    void speak(std::string_view text, bool interrupt = false, bool store = true) override;
    void play(std::string_view sound) override;
    std::string ask(std::string_view question) override;
    bool queue_message(std::string_view text, std::string_view caption) override;
    void leave_to_main_menu() override;
    void connection_lost() override;
    void start_board(const RulesRecord& rules) override;

    // The current screen's controls, for tests and the accessibility check.
    wxPanel* current_panel() const { return panel; }
    wxDataViewListCtrl* menu_list() const { return menu; }
    wxGrid* board_grid() const { return grid; }
    wxPanel* history_panel() const { return historypanel; }
    wxDataViewListCtrl* online_menu_list() const { return info1; }
    wxTextCtrl* notice_field() const { return sum; }

  private:
    using CommandHandler = void (Mywin::*)(wxCommandEvent&);
    struct BoundKey {
        int id;
        CommandHandler handler;
    };
    struct KeyEntry {
        int flags;
        int code;
        CommandHandler handler;
    };
    static const std::vector<KeyEntry>& key_table();
    void install_keys(const std::vector<KeyEntry>& keys);

    template <class Handler>
    struct EventOf;
    template <class Event>
    struct EventOf<void (Mywin::*)(Event&)> {
        using type = Event;
    };

    // Counts the handlers running while it lives. Handlers run one inside the other only in
    // the loop of a modal dialog that an outer one has open.
    struct Running {
        explicit Running(int& counter) : count(++counter) {}
        ~Running() { --count; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        int& count;
    };

    // What is bound for a handler: a handler that fails ends at the failing step and the
    // program goes on.
    template <auto Handler>
    void guarded(typename EventOf<decltype(Handler)>::type& event) {
        const Running running(handlers_running);
        try {
            (this->*Handler)(event);
        } catch (const std::exception&) {
        }
    }

    // What is bound for a key of the board screen: the game's own speech still being said
    // or waiting is cut off first, as the player's screen reader does at a key press.
    template <auto Handler>
    void board_key(wxCommandEvent& event) {
        voice.cut_off();
        guarded<Handler>(event);
    }

    // Main menu.
    void am(wxDataViewEvent& event);
    void offline_game();

    // Board screen.
    void back(wxCommandEvent& event);
    void tell_server_quit();
    void announce_new_game();
    void new_computer_opponent();
    void start_computer_turn_if_due();
    void end_finished_game(const wxWindow* board_screen);
    void leave_screen();
    void retire(wxWindow* screen);
    int board_size() const;
    void unbind_keys();
    // The board screen's cells follow the shared board.
    void board_changed();
    void show_board();

    // Cursor and announcements.
    void OnCellChange(wxGridEvent& event);
    void announce_cursor_square();
    void upa(wxCommandEvent& event);
    void downa(wxCommandEvent& event);
    void lefta(wxCommandEvent& event);
    void righta(wxCommandEvent& event);
    void npiece(wxCommandEvent& event);
    void ppiece(wxCommandEvent& event);
    bool text_control_has_focus() const;
    void step_cursor(int dx, int dy);
    void set_cursor(int x, int y);
    void jump_to(const PieceJump& jump, const char* wrap_sentence);

    // Queries.
    void squarename(wxCommandEvent& event);
    void squarecolor(wxCommandEvent& event);
    void scores(wxCommandEvent& event);
    void turn(wxCommandEvent& event);
    void repeat(wxCommandEvent& event);
    void lmove(wxCommandEvent& event);
    void attacked_by(wxCommandEvent& event);

    // Playing.
    void move(wxCommandEvent& event);

    // The game's record: history view, move-list export, saving and loading.
    void savegame(wxCommandEvent& event);
    void loadgame();
    void load_game_choice();
    void print_movestack(wxCommandEvent& event);
    void move_history(wxCommandEvent& event);
    void backboard(wxCommandEvent& event);
    void backb(wxCommandEvent& event);
    void close_history_view();

    // Online play: connecting, the online menu, the receive pump, waiting screens, chat.
    using TimerHandler = void (Mywin::*)(wxTimerEvent&);
    static constexpr int poll_period_ms = 300;
    void connect();
    void connect2(std::stop_token stop, ConnectAttempt& attempt);
    void report_connect_failure();
    void okay(wxTimerEvent& event);
    void show_menu();
    void send_data(wxDataViewEvent& event);
    void okread(wxTimerEvent& event);
    void show_notice(const wxString& text, const wxString& name);
    void show_waiting_screen(const wxString& text);
    void wait_screen();
    void waitscreen2();
    void code(wxCommandEvent& event);
    void sendquit(wxCommandEvent& event);
    void end_online_play();
    void tell_connection_lost();
    bool on_online_screen() const;
    void chat(wxCommandEvent& event);
    void start_timer(TimerHandler handler);
    void stop_timer();

    GameState& state;
    PlayerVoice& voice;
    StateRelay relay{state};
    const WindowRef frame_ref{this};  // for work handed back from other threads
    wxPanel* panel = nullptr;
    wxDataViewListCtrl* menu = nullptr;
    wxGrid* grid = nullptr;
    wxPanel* historypanel = nullptr;
    wxWeakRef<wxWindow> retired;  // the screen left last, hidden
    std::atomic<bool> board_refresh_queued{false};
    std::vector<BoundKey> bound_keys;
    int handlers_running = 0;  // see Running

    // Online play. The connection thread comes after all it uses, so that a connect still
    // waiting is aborted and joined before any of it goes.
    ReceivePump pump{state, *this, std::cout};
    std::shared_ptr<ConnectAttempt> attempt;  // its state is the connection state
    wxTimer timer{this};                      // the poll timer: okay, then okread
    TimerHandler timer_handler = nullptr;
    wxTextCtrl* sum = nullptr;
    wxDataViewListCtrl* info1 = nullptr;
    int message_boxes = 0;                // the server's message boxes waiting or open
    bool lost_connection_untold = false;  // told once no dialog is open
    bool quit_sent = false;               // from a waiting screen, on this connection
    std::jthread connection_thread;

    // The computer's turn. The worker comes last, so that it is stopped and joined before
    // anything its turn uses goes.
    std::unique_ptr<AI> ai;
    SteadyTurnClock steady_clock;
    TurnClock* turn_clock = &steady_clock;
    ComputerTurnWorker worker;
};

}  // namespace vorlan
