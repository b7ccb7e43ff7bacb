// A key press on the board to its text, with the real speech layer and a private speech
// server behind it: to the text handed to the speech layer (speak returned), and to the text
// written out by the server's output module.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "rules/variants.hpp"
#include "tests/support/gui/gui_test.hpp"
#include "tests/support/speech/disk_audio.hpp"
#include "tests/support/speech/speech_server.hpp"
#include "ui/mywin.hpp"
#include "ui/platform/speech_and_sound.hpp"

namespace vorlan {
namespace {

using Clock = std::chrono::steady_clock;

// The game's voice, noting when each text has been handed over.
class TimedVoice : public PlayerVoice {
public:
    explicit TimedVoice(PlayerVoice& voice) : voice_(voice) {}
    void speak(std::string_view text, bool interrupt, bool store) override {
        voice_.speak(text, interrupt, store);
        handed_at = Clock::now();
        ++spoken;
    }
    void play(std::string_view sound) override { voice_.play(sound); }
    std::optional<std::string> lastsaid() const override { return voice_.lastsaid(); }

    std::atomic<int> spoken{0};
    Clock::time_point handed_at;

private:
    PlayerVoice& voice_;
};

fixture::SpeechServer* server = nullptr;
platform::SpeechAndSound* speech_layer = nullptr;

// Runs `measure` for key c on a board screen; `measure` gets the moment the window
// received the key and returns the iteration's time.
template <class Measure>
void on_board(benchmark::State& bench, Measure measure) {
    GameState state;
    TimedVoice voice(*speech_layer);
    auto* frame = new Mywin(nullptr, "Vorlan. By Brellisk.", state, voice);
    state.set_mode(Mode::offline);
    state.set_wantturn(true);
    state.set_turn(Turn::white);
    frame->prepare_board(variant_record(0));
    frame->board(true);
    gui::pump_until([&] { return wxWindow::FindFocus() == frame->board_grid()->GetGridWindow(); });
    gui::pump_for(std::chrono::milliseconds(200));
    state.set_cursor(7, 0);
    Clock::time_point received;
    frame->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
        received = Clock::now();
        event.Skip();
    });
    for (auto _ : bench) {
        const int before = voice.spoken;
        const std::size_t lines = server->lines().size();
        gui::press('c');
        while (voice.spoken == before) wxTheApp->Yield(true);
        bench.SetIterationTime(measure(received, voice, lines));
    }
    wxWeakRef<Mywin> alive(frame);
    frame->Destroy();
    gui::pump_until([&] { return !alive; });
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void KeyPressToSpeechLayer(benchmark::State& bench) {
    on_board(bench, [](Clock::time_point received, const TimedVoice& voice, std::size_t) {
        return seconds(voice.handed_at - received);
    });
}
BENCHMARK(KeyPressToSpeechLayer)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void KeyPressToSpeechServerOutput(benchmark::State& bench) {
    on_board(bench, [](Clock::time_point received, const TimedVoice&, std::size_t lines) {
        server->wait_for_lines(lines + 1, std::chrono::seconds(5));
        return seconds(Clock::now() - received);
    });
}
BENCHMARK(KeyPressToSpeechServerOutput)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

}  // namespace
}  // namespace vorlan

int main(int argc, char** argv) {
    vorlan::fixture::SpeechServer speech_server;
    vorlan::fixture::use_dummy_audio();
    vorlan::platform::SpeechAndSound voice([](std::string_view) { return nullptr; },
                                           {.socket_path = speech_server.socket_path(),
                                            .autospawn = false});
    vorlan::server = &speech_server;
    vorlan::speech_layer = &voice;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
