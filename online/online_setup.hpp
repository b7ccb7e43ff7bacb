// Starting an online game on either side, and the chat of an online board.
#pragma once

#include <string_view>

#include "online/online_window.hpp"
#include "rules/game_state.hpp"

namespace vorlan {

// The host's set-up once the friend has joined: variant and colour dialogs, the board
// line to the friend, then the board. A failed send ends it before anything is set.
void choose_online_mode(GameState& state, OnlineWindow& window);

// The joiner's set-up from the host's board line: any colour word but "black" makes the
// joiner white. The rules record is checked before anything is set (BadRecord).
void joiner_setup(GameState& state, OnlineWindow& window, std::string_view colour,
                  std::string_view rules_text);

// Ctrl+C on an online board: the typing sound, the prompt, then the text as one line (or
// the aborted sentence) for the friend. A failed send ends it there; "Message sent." comes last.
void chat(const GameState& state, OnlineWindow& window);

}  // namespace vorlan
