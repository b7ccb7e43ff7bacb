/*
 * Builds the text lines the client sends to the game server and writes them over the shared
 * state's connection. Each builder returns a line without its LF, and send_client_line() adds the
 * LF when writing.
 */
#include "online/client_lines.hpp"

#include "online/json_text.hpp"

namespace vorlan {

std::string one_line(std::string_view typed) {
    std::string line(typed);
    for (char& ch : line)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return line;
}

std::string join_line(std::string_view code) { return "join " + one_line(code); }

std::string speak_relay(std::string_view text) { return "send speak|" + std::string(text); }

std::string play_relay(std::string_view sound) { return "send play|" + std::string(sound); }

std::string board_line(bool host_white, const RulesRecord& rules) {
    std::string line = host_white ? "send board|black|" : "send board|white|";
    return line + to_json_text(rules_json(rules));
}

std::string status_update_line(const GameStateRecord& record) {
    return "send  status_update|" + to_json_text(game_state_json(record));
}

void send_client_line(const GameState& state, std::string_view line) {
    // A local copy keeps the connection alive for the write even if the state's socket is replaced
    // meanwhile.
    std::shared_ptr<Connection> socket = state.socket();
    if (!socket || !socket->send_line(std::string(line) + "\n")) throw SendFailed();
}

void update_state(const GameState& state) {
    // snapshot() runs before anything is written, so an UnsetField leaves nothing sent.
    send_client_line(state, status_update_line(snapshot(state)));
}

}  // namespace vorlan
