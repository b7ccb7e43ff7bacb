/*
 * Runs one game client against a test server on its own Xvfb display, and waits for its windows
 * through xdotool searches. The constructor starts the display first, then the game with DISPLAY,
 * the preload and the redirect port in its environment. wait_for_main_window records the main
 * window's id, which wait_for_new_dialog then leaves out, so it has to be called first.
 */
#include "tests/e2e-online/player.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/redirect/server_redirect.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

// Limit shared by all three waits below; when it passes, require() throws, naming what was
// awaited.
constexpr auto wait_time = 10s;

// The inherited sanitizer options, and leave to preload the redirection before the
// AddressSanitizer runtime.
std::string asan_options() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    // An inherited value is kept in front: ASAN_OPTIONS=detect_leaks=0 gives
    // ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0, and none gives
    // ASAN_OPTIONS=verify_asan_link_order=0.
    return std::string("ASAN_OPTIONS=") + (inherited ? std::string(inherited) + ":" : "") +
           "verify_asan_link_order=0";
}

GameOptions on_display(const XDisplay& display, int server_port,
                       const std::vector<std::string>& env) {
    GameOptions options;
    options.env = {"DISPLAY=" + display.name(),
                   "NO_AT_BRIDGE=1",
                   "GSETTINGS_BACKEND=memory",
                   "LD_PRELOAD=" VORLAN_PRELOAD,
                   std::string(test::redirect_port_variable) + "=" + std::to_string(server_port),
                   asan_options()};
    // The caller's entries come after the fixed ones.
    options.env.insert(options.env.end(), env.begin(), env.end());
    return options;
}

void require(bool done, const std::string& what) {
    if (!done) throw std::runtime_error("timed out waiting for " + what);
}

}  // namespace

// display_ is declared before game_, so Xvfb is running and its name is known when on_display
// reads it; swapping the two members would hand the game an unbuilt display.
Player::Player(int server_port, const std::vector<std::string>& env)
    : game_(on_display(display_, server_port, env)) {}

void Player::wait_for_main_window() {
    require(test::eventually(
                [&] {
                    const auto ids = display_.windows_named("^Vorlan\\. .*Brellisk\\.$");
                    // Only the first match is kept as the main window, even if several windows
                    // match.
                    if (!ids.empty()) main_window_ = ids.front();
                    return !ids.empty();
                },
                wait_time),
            "the game's window");
}

void Player::wait_for_window(const std::string& pattern) {
    require(test::eventually([&] { return !display_.windows_named(pattern).empty(); }, wait_time),
            "a window named " + pattern);
}

std::string Player::wait_for_new_dialog(const std::vector<std::string>& known) {
    std::string dialog;
    require(test::eventually(
                [&] {
                    // Any game window other than the main one and the known ids counts; when there
                    // are several, the last one listed wins.
                    for (const std::string& id : display_.windows_of_class("^vorlan$"))
                        if (id != main_window_ &&
                            std::find(known.begin(), known.end(), id) == known.end())
                            dialog = id;
                    return !dialog.empty();
                },
                wait_time),
            "a dialog");
    return dialog;
}

}  // namespace vorlan::e2e
