// The lines the client writes to the game server, each given here without its LF, and
// the unguarded write that every handler except the move relays uses.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "online/game_state_record.hpp"
#include "rules/game_state.hpp"
#include "rules/rules_record.hpp"

namespace vorlan {

inline constexpr std::string_view identifier_line = "vorlan";
inline constexpr std::string_view new_game_line = "new";
inline constexpr std::string_view login_line = "login";
inline constexpr std::string_view code_line = "code";
inline constexpr std::string_view quit_line = "quit";

// What the player typed, as one line: each CR and LF becomes a blank, so that a pasted
// text never reaches the server as two lines.
std::string one_line(std::string_view typed);

// "join " and the code as the player typed it, as one line.
std::string join_line(std::string_view code);
// Relay lines: the server hands them to the friend without "send ".
std::string speak_relay(std::string_view text);
std::string play_relay(std::string_view sound);
// The host's board line; its colour word names the friend's colour.
std::string board_line(bool host_white, const RulesRecord& rules);
// "send  status_update|" (two blanks) and the record.
std::string status_update_line(const GameStateRecord& record);

struct SendFailed : std::runtime_error {
    SendFailed() : std::runtime_error("the line could not be sent to the game server") {}
};

// Writes `line` and LF over the state's connection. Throws SendFailed when there is no
// connection or the line could not be written whole.
void send_client_line(const GameState& state, std::string_view line);

// Sends the game-state line of the shared state as it is now. Throws UnsetField before a
// game has been set up and SendFailed when the line cannot be sent.
void update_state(const GameState& state);

}  // namespace vorlan
