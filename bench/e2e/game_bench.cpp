// The built game as a player meets it, with the real speech layer and a private speech
// server: from starting the process to the main menu shown (the pack's key derivation
// included), and from a key press at the X server to the text written out by the speech
// server's output module.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/e2e/game_steps.hpp"

namespace vorlan::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void StartupToMainMenu(benchmark::State& bench) {
    for (auto _ : bench) {
        GameProcess game;
        while (visible_windows(game.pid()).empty()) std::this_thread::sleep_for(500us);
        bench.SetIterationTime(seconds_since(game.started_at()));
        close_game(game);
    }
}
BENCHMARK(StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Key c, which says the cursor square's name.
void KeyPressToSpeech(benchmark::State& bench) {
    GameProcess game;
    start_english_as_white(game);
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot open the X display");
    const KeyCode c = XKeysymToKeycode(display, XK_c);
    for (auto _ : bench) {
        const std::size_t before = game.spoken().size();
        const auto start = Clock::now();
        XTestFakeKeyEvent(display, c, True, 0);
        XTestFakeKeyEvent(display, c, False, 0);
        XFlush(display);
        while (game.spoken().size() == before) std::this_thread::sleep_for(100us);
        bench.SetIterationTime(seconds_since(start));
    }
    XCloseDisplay(display);
    close_game(game);
}
BENCHMARK(KeyPressToSpeech)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace vorlan::e2e
