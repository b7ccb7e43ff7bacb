// translated() on the texts a client receives. Its work grows with the text's length up to
// max_known_text, and stops there: a longer text is returned as it came.
#include <benchmark/benchmark.h>

#include <string>

#include "i18n/language.hpp"
#include "i18n/sentences.hpp"

namespace vorlan {
namespace {

void run(benchmark::State& state, const std::string& text) {
    use_player_language();
    for (auto _ : state) benchmark::DoNotOptimize(translated(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void KnownMove(benchmark::State& state) {
    run(state, "white captures soldier at E5 by moving D4 to F6");
}
BENCHMARK(KnownMove);

// The longest text that is read: a name that fills the bound, the worst for a 't' slot.
void LongestRead(benchmark::State& state) {
    run(state, "Welcome, " + std::string(max_known_text - 10, 'x') + ".");
}
BENCHMARK(LongestRead);

// A server line's length of text (64 KiB), past the bound: not read.
void PastTheBound(benchmark::State& state) { run(state, std::string(64 * 1024, 'x')); }
BENCHMARK(PastTheBound);

}  // namespace
}  // namespace vorlan
