// Steps of a game as a player takes them through the keyboard, shared by the end-to-end
// tests and the game's benchmark. Each throws std::runtime_error naming the step that did
// not come about in time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/game_process.hpp"

namespace vorlan::e2e {

inline const std::string frame_title = "Vorlan. By Brellisk.";

// The texts by which the start of a game is known, in the game's language.
struct StartTexts {
    std::string frame_title = e2e::frame_title;
    std::string game_info = "Game info:";
    std::string start_square = "White soldier";
};
inline const StartTexts russian_start{"Vorlan. Автор: Brellisk.",
                                      "Сведения об игре:", "Белая шашка"};

// Texts the game said, in order.
using Spoken = std::vector<std::string>;

// The moment a player takes to notice a window that has just been shown: on a busy machine
// a window is on the screen a little before it takes keys, and keys that come meanwhile are
// lost.
void notice_new_window();

// From the main menu: "Offline Game.", white, "english", the start message closed. Returns
// once the start square has been spoken.
void start_english_as_white(GameProcess& game, const StartTexts& texts = {});

// Presses `keys`, each once the game has begun to say something for the one before, and
// returns what they made the game say, once `count` texts came.
Spoken hear(GameProcess& game, const std::vector<std::string>& keys, std::size_t count);

// Types `name` into the file dialog titled `title` and accepts it. A name without a folder
// is taken in the folder the dialog opened in.
void answer_file_dialog(const GameProcess& game, const std::string& title, const std::string& name);

// Closes the main window with its close box and returns the game's exit status once it
// has ended; nothing when the window is not shown or the game does not end in time.
std::optional<int> close_game(GameProcess& game, const std::string& title = frame_title);

}  // namespace vorlan::e2e
