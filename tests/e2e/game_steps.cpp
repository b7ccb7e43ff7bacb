#include "tests/e2e/game_steps.hpp"

#include <stdexcept>
#include <thread>

#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

void expect(bool came, const std::string& step) {
    if (!came) throw std::runtime_error("did not happen in time: " + step);
}

// Keys for a window that has just been shown. With no window manager on the test's display,
// the keyboard goes to the window under the pointer only until the game first gives a window
// the focus itself; the new window is given the focus, as a window manager gives it.
void answer(const TopWindow& window, const std::vector<std::string>& keys) {
    focus_window(window.id);
    notice_new_window();
    press_keys(keys);
}

bool shown(const GameProcess& game, const TopWindow& window) {
    for (const TopWindow& now : game.windows())
        if (now == window) return true;
    return false;
}

}  // namespace

void notice_new_window() { std::this_thread::sleep_for(300ms); }

// The colour and variant dialogs have no title: each is known as the game's new window.
// The first window may be slow to come on a busy machine or in a sanitizer build.
void start_english_as_white(GameProcess& game, const StartTexts& texts) {
    const auto frame = game.wait_for_window(texts.frame_title, std::chrono::seconds(60));
    expect(frame.has_value(), "the main menu is shown");
    expect(game.windows().size() == 1, "the main menu is the only window");
    answer(*frame, {"Return"});  // Offline Game.
    expect(test::eventually([&] { return game.windows().size() == 2; }),
           "the colour question is shown");
    const TopWindow colour = game.windows().back();
    answer(colour, {"Down", "Return"});  // white
    expect(test::eventually([&] {
               const auto shown = game.windows();
               return shown.size() == 2 && shown.back() != colour;
           }),
           "the variant question is shown");
    answer(game.windows().back(), {"Return"});  // english
    const auto message = game.wait_for_window(texts.game_info);
    expect(message.has_value(), "the start message is shown");
    const std::size_t before = game.spoken().size();
    answer(*message, {"Return"});
    const std::vector<std::string> spoken = game.wait_for_spoken(before + 1);
    expect(spoken.size() == before + 1 && spoken.back() == texts.start_square,
           "the start square is spoken, not: " + (spoken.size() > before ? spoken[before] : ""));
}

// A key cuts off what the game has yet to say, so each waits until the game has begun to
// answer the one before, as a player who listens waits.
Spoken hear(GameProcess& game, const std::vector<std::string>& keys, std::size_t count) {
    const std::size_t before = game.spoken().size();
    for (const std::string& key : keys) {
        const std::size_t said = game.spoken().size();
        press_keys({key});
        test::eventually([&] { return game.spoken().size() > said; });
    }
    const std::vector<std::string> all = game.wait_for_spoken(before + count);
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

// The dialog drops an Enter that comes within a moment of the last change of the name, as a
// person's does not: the player pauses first, and presses Enter again while the dialog stays.
// The dialog completes the first letters of a name in a folder a moment after they come,
// where they stood, even when more letters came meanwhile: a full path is typed without its
// leading slash, where no folder holds its first letters, and the slash is put in front last.
void answer_file_dialog(const GameProcess& game, const std::string& title,
                        const std::string& name) {
    const auto dialog = game.wait_for_window(title);
    expect(dialog.has_value(), "the dialog \"" + title + "\" is shown");
    notice_new_window();
    press_keys({"ctrl+l"});
    if (name.starts_with('/')) {
        type_text(name.substr(1));
        press_keys({"Home", "slash"});
    } else {
        type_text(name);
    }
    for (int attempt = 0; attempt < 3 && shown(game, *dialog); ++attempt) {
        std::this_thread::sleep_for(500ms);
        press_keys({"Return"});
        test::eventually([&] { return !shown(game, *dialog); }, 3s);
    }
    expect(!shown(game, *dialog), "the dialog \"" + title + "\" takes " + name);
}

std::optional<int> close_game(GameProcess& game, const std::string& title) {
    const auto frame = game.wait_for_window(title);
    if (!frame) return std::nullopt;
    close_window(frame->id);
    return game.wait_for_exit();
}

}  // namespace vorlan::e2e
