// Start-up to the main menu (the pack's key derivation included) and a key press on the
// board to the text handed to the speech layer, measured on the real frame.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/weakref.h>

#include <chrono>

#include "pack/secure_pack.hpp"
#include "rules/variants.hpp"
#include "tests/support/gui/gui_test.hpp"
#include "ui/mywin.hpp"
#include "vorlan/settings.hpp"

namespace vorlan {
namespace {

using Clock = std::chrono::steady_clock;

void close(Mywin* frame) {
    wxWeakRef<Mywin> alive(frame);
    frame->Destroy();
    gui::pump_until([&] { return !alive; });
}

void StartupToMainMenu(benchmark::State& bench) {
    for (auto _ : bench) {
        const auto start = Clock::now();
        GameState state;
        gui::RecordingVoice voice;
        auto pack = pack::SecurePack::open(std::string(settings::pack_file), settings::pack_password);
        auto* frame = new Mywin(nullptr, "Vorlan. By Brellisk.", state, voice);
        gui::pump_until([&] { return wxWindow::FindFocus() == static_cast<wxWindow*>(frame->menu_list()); });
        bench.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        close(frame);
    }
}
BENCHMARK(StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void KeyPressToSpeech(benchmark::State& bench) {
    GameState state;
    gui::RecordingVoice voice;
    auto* frame = new Mywin(nullptr, "Vorlan. By Brellisk.", state, voice);
    state.set_mode(Mode::offline);
    state.set_wantturn(true);
    state.set_turn(Turn::white);
    frame->prepare_board(variant_record(0));
    frame->board(true);
    gui::pump_until([&] { return wxWindow::FindFocus() == frame->board_grid()->GetGridWindow(); });
    gui::pump_for(std::chrono::milliseconds(200));
    state.set_cursor(7, 0);
    // Timed from the moment the window receives the key, before its accelerators run.
    Clock::time_point received;
    frame->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
        received = Clock::now();
        event.Skip();
    });
    for (auto _ : bench) {
        const std::size_t before = voice.count();
        gui::press('c');
        while (voice.count() == before) wxTheApp->Yield(true);
        bench.SetIterationTime(std::chrono::duration<double>(Clock::now() - received).count());
    }
    close(frame);
}
BENCHMARK(KeyPressToSpeech)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace vorlan

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
