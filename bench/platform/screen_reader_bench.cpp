// The readers that the player's screen reader and braille display drive, at their bounds:
// Orca's settings file (read at most 1 MiB), and the braille text panned window by window
// (texts shown together at most 64 KiB; a relayed text at most the receive pump's 1 MiB).
// Each reports its time and the process's peak resident memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"
#include "ui/platform/braille_output.hpp"
#include "ui/platform/braille_text.hpp"
#include "ui/platform/screen_reader_voice.hpp"

namespace vorlan::platform {
namespace {

void report_peak_memory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
}

std::string settings_with(const std::string& filler) {
    return R"({"general": {"voices": {"default": {"rate": 80, "average-pitch": 7, "gain": 8}}},
 "profiles": {"default": {}}, "keybindings": )" +
           filler + "}";
}

void read_settings(benchmark::State& state, const std::string& text) {
    const test::TempDir dir("vorlan-bench");
    const auto file = dir.path() / "user-settings.conf";
    test::write_file(file, text);
    for (auto _ : state) benchmark::DoNotOptimize(read_orca_voice(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    report_peak_memory(state);
}

// As Orca writes it: a few hundred keybindings.
void BM_ReadOrcaSettingsOfAPlayer(benchmark::State& state) {
    std::string bindings = "[";
    for (int i = 0; i < 300; ++i) bindings += R"(["KP_Add", "8", "0", "1"],)";
    read_settings(state, settings_with(bindings + "[]]"));
}
// 1 MiB of the smallest values: the value bound stops the reader first.
void BM_ReadOrcaSettingsAtTheBoundOfValues(benchmark::State& state) {
    std::string numbers = "[";
    while (numbers.size() < max_orca_settings_bytes - 200) numbers += "0,";
    read_settings(state, settings_with(numbers + "0]"));
}
// 1 MiB of one long name.
void BM_ReadOrcaSettingsAtTheBoundOfBytes(benchmark::State& state) {
    read_settings(state,
                  settings_with("\"" + std::string(max_orca_settings_bytes - 200, 'k') + "\""));
}
// A file past the bound is turned down on its size, never read.
void BM_ReadOrcaSettingsPastTheBound(benchmark::State& state) {
    const test::TempDir dir("vorlan-bench");
    const auto file = dir.path() / "user-settings.conf";
    test::write_file(file, settings_with("[]"));
    std::filesystem::resize_file(file, 100'000'000);
    for (auto _ : state) benchmark::DoNotOptimize(read_orca_voice(file));
    report_peak_memory(state);
}
BENCHMARK(BM_ReadOrcaSettingsOfAPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOrcaSettingsAtTheBoundOfValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOrcaSettingsAtTheBoundOfBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOrcaSettingsPastTheBound)->Unit(benchmark::kMicrosecond);

// Reading a text to its end and back on a 20-cell display.
void pan_through(benchmark::State& state, std::size_t bytes) {
    const std::string text(bytes, 'a');
    for (auto _ : state) {
        BrailleText braille(text);
        while (braille.pan_forward(20)) benchmark::DoNotOptimize(braille.window(20));
        while (braille.pan_back()) benchmark::DoNotOptimize(braille.window(20));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    report_peak_memory(state);
}
void BM_PanThroughTextsShownTogether(benchmark::State& state) {
    pan_through(state, BrailleOutput::max_together_bytes);
}
void BM_PanThroughARelayedLine(benchmark::State& state) {
    pan_through(state, std::size_t{1} << 20);
}
BENCHMARK(BM_PanThroughTextsShownTogether)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanThroughARelayedLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlan::platform
