// One player of an online game: the built game on a private X display, its connects to the
// game server taken to the test server.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e-online/x_display.hpp"
#include "tests/e2e/game_process.hpp"

namespace vorlan::e2e {

class Player {
  public:
    // Starts the game; `server_port` is the test server's, `env` more of its environment
    // ("NAME=value").
    explicit Player(int server_port, const std::vector<std::string>& env = {});

    GameProcess& game() { return game_; }
    const XDisplay& x() const { return display_; }

    // Waits until the game's window is shown, its title in any language.
    void wait_for_main_window();
    // Waits until a window whose title matches `pattern` is shown.
    void wait_for_window(const std::string& pattern);
    // Waits until a window of the game that is neither its main window nor one of `known`
    // is shown (a dialog without a title) and returns its id.
    std::string wait_for_new_dialog(const std::vector<std::string>& known = {});

  private:
    XDisplay display_;
    GameProcess game_;
    std::string main_window_;
};

}  // namespace vorlan::e2e
