// play with the asset already in the pack's cache, and speak's hand-over to the speech layer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/disk_audio.hpp"
#include "tests/support/speech/speech_server.hpp"
#include "tests/ui/platform/test_sounds.hpp"
#include "ui/platform/speech_and_sound.hpp"

namespace vorlan::platform {
namespace {

// A pack whose cache holds the sound: every load hands out the same bytes.
AssetSource cached(const std::string& file) {
    AssetBytes bytes = test::read_test_sound(file);
    return [bytes](std::string_view) { return bytes; };
}

// A pack without a cache: every load hands out fresh bytes, which must be decoded again.
AssetSource uncached(const std::string& file) {
    AssetBytes bytes = test::read_test_sound(file);
    return [bytes](std::string_view) {
        return std::make_shared<const std::vector<std::uint8_t>>(*bytes);
    };
}

void play_sound(benchmark::State& state, const AssetSource& source) {
    test::use_dummy_audio();
    AudioOutput audio;
    SoundSlots slots(source);
    for (auto _ : state) benchmark::DoNotOptimize(slots.play("sound.ogg"));
}

void BM_PlayCachedShortSound(benchmark::State& state) { play_sound(state, cached("short.ogg")); }
void BM_PlayCachedLongSound(benchmark::State& state) { play_sound(state, cached("long.ogg")); }
void BM_PlayUncachedShortSound(benchmark::State& state) {
    play_sound(state, uncached("short.ogg"));
}
BENCHMARK(BM_PlayCachedShortSound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayCachedLongSound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayUncachedShortSound)->Unit(benchmark::kMicrosecond);

void speak_text(benchmark::State& state, const SpeechOptions& options) {
    test::use_dummy_audio();
    SpeechAndSound voice(cached("short.ogg"), options);
    const std::string text = "White soldier from C3 to D4.";
    for (auto _ : state) voice.speak(text);
}

// The server takes every text at once but never speaks: only the hand-over is measured.
void BM_SpeakHandOverToHungServer(benchmark::State& state) {
    test::SpeechServer server;
    server.pause();
    speak_text(state, {.socket_path = server.socket_path(), .autospawn = false, .voice = {}});
}
void BM_SpeakHandOverWithNoServer(benchmark::State& state) {
    test::TempDir nowhere("vorlan-bench");
    speak_text(state,
               {.socket_path = nowhere.path() / "none.sock", .autospawn = false, .voice = {}});
}
BENCHMARK(BM_SpeakHandOverToHungServer)->Unit(benchmark::kMicrosecond)->Iterations(200000);
BENCHMARK(BM_SpeakHandOverWithNoServer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlan::platform
