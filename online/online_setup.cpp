/*
 * Starts an online game for the host or for the joiner, and sends chat to the friend. Both set-up
 * paths end in start_online_game(), which records the player's colour, the online mode and the
 * rules in the shared state and then opens the board.
 */
#include "online/online_setup.hpp"

#include "i18n/sentences.hpp"
#include "online/client_lines.hpp"
#include "online/rules_record_json.hpp"

namespace vorlan {

namespace {

void start_online_game(GameState& state, OnlineWindow& window, bool white,
                       const RulesRecord& rules) {
    // The player's colour decides both the online turn and the wanted turn.
    state.set_onlineturn(white);
    state.set_wantturn(white);
    state.set_mode(Mode::online);
    state.set_gamemode(rules);
    window.start_board(rules);
}

}  // namespace

void choose_online_mode(GameState& state, OnlineWindow& window) {
    RulesRecord rules = window.get_mode();
    bool white = window.choose_color() == 1;
    // The board line is sent before any state is set, so a SendFailed leaves the state unchanged.
    send_client_line(state, board_line(white, rules));
    start_online_game(state, window, white, rules);
}

void joiner_setup(GameState& state, OnlineWindow& window, std::string_view colour,
                  std::string_view rules_text) {
    // read_rules_record() runs before start_online_game(), so a BadRecord leaves the state
    // untouched.
    RulesRecord rules = read_rules_record(rules_text);
    start_online_game(state, window, colour != "black", rules);
}

void chat(const GameState& state, OnlineWindow& window) {
    // The typing sound goes out before the prompt opens, so the friend hears it while the player
    // types.
    send_client_line(state, play_relay("typing.ogg"));
    std::string text = window.ask(tr("What would you like to say?"));
    if (text.empty()) {
        // An empty answer sends the aborted sentence in English, the language the friend's client
        // translates from.
        send_client_line(state, speak_relay(english(sentences::prompt_aborted, {})));
    } else {
        send_client_line(state, play_relay("chat.ogg"));
        send_client_line(state, speak_relay(one_line(text)));
    }
    // Each send can throw, so this confirmation is only reached once every line has gone out.
    window.speak(tr("Message sent."));
}

}  // namespace vorlan
