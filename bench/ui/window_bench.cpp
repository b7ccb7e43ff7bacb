// Start-up to the main menu (the pack's key derivation included) and a key press on the
// board to its text, measured on the real frame: handed to a recorder, handed to the real
// speech layer, and written out by a private speech server behind that layer. Then what
// the board screen's cells cost to follow the shared board on the largest board.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

#include "pack/secure_pack.hpp"
#include "rules/variants.hpp"
#include "tests/support/gui/gui_test.hpp"
#include "tests/support/speech/disk_audio.hpp"
#include "tests/support/speech/speech_server.hpp"
#include "ui/mywin.hpp"
#include "ui/platform/speech_and_sound.hpp"
#include "vorlan/settings.hpp"

namespace vorlan {
namespace {

using Clock = std::chrono::steady_clock;

test::SpeechServer* speech_server = nullptr;
platform::SpeechAndSound* speech_layer = nullptr;

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void close(Mywin* frame) {
    wxWeakRef<Mywin> alive(frame);
    frame->Destroy();
    test::pump_until([&] { return !alive; });
}

void StartupToMainMenu(benchmark::State& bench) {
    for (auto _ : bench) {
        const auto start = Clock::now();
        GameState state;
        test::RecordingVoice<PlayerVoice> voice;
        auto pack =
            pack::SecurePack::open(std::string(settings::pack_file), settings::pack_password);
        auto* frame = new Mywin(nullptr, "Vorlan. By Brellisk.", state, voice);
        test::pump_until(
            [&] { return wxWindow::FindFocus() == static_cast<wxWindow*>(frame->menu_list()); });
        bench.SetIterationTime(seconds(Clock::now() - start));
        close(frame);
    }
}
BENCHMARK(StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The real speech layer, noting when each text has been handed over.
class TimedVoice : public PlayerVoice {
  public:
    void speak(std::string_view text, bool interrupt, bool store) override {
        speech_layer->speak(text, interrupt, store);
        handed_at = Clock::now();
        ++spoken;
    }
    void play(std::string_view sound) override { speech_layer->play(sound); }
    std::optional<std::string> lastsaid() const override { return speech_layer->lastsaid(); }
    void cut_off() override { speech_layer->cut_off(); }

    std::atomic<std::size_t> spoken{0};
    Clock::time_point handed_at;
};

// A board screen of `size` squares a side for a loaded game with the player to move: no
// message is shown and the computer does not move.
Mywin* board_screen(GameState& state, PlayerVoice& voice, int size) {
    auto* frame = new Mywin(nullptr, "Vorlan. By Brellisk.", state, voice);
    state.set_mode(Mode::offline);
    state.set_wantturn(true);
    state.set_turn(Turn::white);
    state.set_cursor(0, 0);
    RulesRecord rules = variant_record(0);
    rules.set("size", std::int64_t{size});
    frame->prepare_board(rules);
    frame->board(true);
    test::pump_until([&] { return wxWindow::FindFocus() == frame->board_grid()->GetGridWindow(); });
    test::pump_for(std::chrono::milliseconds(200));
    return frame;
}

// Presses c (the cursor square's name) on a board screen spoken through `voice`, once per
// iteration, until `heard` grows; `measure` turns the moment the window received the key
// into the iteration's time.
void key_on_board(benchmark::State& bench, PlayerVoice& voice,
                  const std::function<std::size_t()>& heard,
                  const std::function<double(Clock::time_point)>& measure) {
    GameState state;
    Mywin* frame = board_screen(state, voice, 8);
    state.set_cursor(7, 0);
    // Timed from the moment the window receives the key, before its accelerators run.
    Clock::time_point received;
    frame->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
        received = Clock::now();
        event.Skip();
    });
    for (auto _ : bench) {
        const std::size_t before = heard();
        test::press('c');
        while (heard() == before) wxTheApp->Yield(true);
        bench.SetIterationTime(measure(received));
    }
    close(frame);
}

void KeyPressToSpeech(benchmark::State& bench) {
    test::RecordingVoice<PlayerVoice> voice;
    key_on_board(
        bench, voice, [&] { return voice.count(); },
        [](Clock::time_point received) { return seconds(Clock::now() - received); });
}
BENCHMARK(KeyPressToSpeech)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// Runs before any other benchmark speaks through the speech layer, so that every text
// the server writes is one of its own.
void KeyPressToSpeechServerOutput(benchmark::State& bench) {
    TimedVoice voice;
    std::size_t written = 0;
    key_on_board(
        bench, voice, [&] { return voice.spoken.load(); },
        [&](Clock::time_point received) {
            speech_server->wait_for_lines(++written, std::chrono::seconds(5));
            return seconds(Clock::now() - received);
        });
}
BENCHMARK(KeyPressToSpeechServerOutput)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

void KeyPressToSpeechLayer(benchmark::State& bench) {
    TimedVoice voice;
    key_on_board(
        bench, voice, [&] { return voice.spoken.load(); },
        [&](Clock::time_point received) { return seconds(voice.handed_at - received); });
}
BENCHMARK(KeyPressToSpeechLayer)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

constexpr int largest = 26;

// Each iteration changes the shared board with `change`, untimed, then times the GUI
// thread's queue, where the refresh that the change queued rewrites the cells, and the
// repaint of what it rewrote. The counters split the time between the two.
void refresh_after(benchmark::State& bench, const std::function<void(GameState&, int)>& change) {
    GameState state;
    test::RecordingVoice<PlayerVoice> voice;
    Mywin* frame = board_screen(state, voice, largest);
    int round = 0;
    double refresh = 0, repaint = 0;
    for (auto _ : bench) {
        change(state, round++);
        const auto start = Clock::now();
        wxTheApp->ProcessPendingEvents();
        const auto refreshed = Clock::now();
        frame->board_grid()->Update();
        const auto end = Clock::now();
        refresh += seconds(refreshed - start);
        repaint += seconds(end - refreshed);
        bench.SetIterationTime(seconds(end - start));
    }
    bench.counters["refresh_us"] =
        benchmark::Counter(refresh * 1e6, benchmark::Counter::kAvgIterations);
    bench.counters["repaint_us"] =
        benchmark::Counter(repaint * 1e6, benchmark::Counter::kAvgIterations);
    if (voice.count() != 0) bench.SkipWithError("the refresh said something");
    close(frame);
}

// A received record of the largest board in which every playable square changes.
void RefreshWholeBoard(benchmark::State& bench) {
    Board kings[2] = {Board(largest, std::string(largest, empty_cell)),
                      Board(largest, std::string(largest, empty_cell))};
    for (int r = 0; r < largest; ++r)
        for (int c = (r + 1) % 2; c < largest; c += 2) {
            kings[0][r][c] = 'W';
            kings[1][r][c] = 'B';
        }
    refresh_after(bench, [&](GameState& state, int round) { state.set_board(kings[round % 2]); });
}
BENCHMARK(RefreshWholeBoard)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// One leg of a flying king's long chain on the largest board: the king goes five squares
// along a diagonal over one piece, three cells change.
void RefreshChainLeg(benchmark::State& bench) {
    refresh_after(bench, [](GameState& state, int round) {
        const bool out = round % 2 == 0;
        state.set_cell(out ? 15 : 10, out ? 16 : 11, 'W');
        state.set_cell(out ? 10 : 15, out ? 11 : 16, empty_cell);
        state.set_cell(13, 14, out ? empty_cell : 'b');
    });
}
BENCHMARK(RefreshChainLeg)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace vorlan

int main(int argc, char** argv) {
    vorlan::test::SpeechServer server;
    vorlan::test::use_dummy_audio();
    vorlan::platform::SpeechAndSound voice(
        [](std::string_view) { return nullptr; },
        {.socket_path = server.socket_path(), .autospawn = false, .voice = {}});
    vorlan::speech_server = &server;
    vorlan::speech_layer = &voice;
    benchmark::Initialize(&argc, argv);  // takes its own options out before wx reads the rest
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
