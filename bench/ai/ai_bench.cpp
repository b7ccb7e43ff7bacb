// The computer opponent's speed: next_move at depth 5 on fixed positions of every variant
// (milliseconds per move and positions searched per second), and move generation throughput.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ai.hpp"
#include "ai/search.hpp"
#include "tests/ai/search_positions.hpp"
#include "tests/ai/support.hpp"

namespace vorlan {
namespace {

// One engine::Search is run untimed at the AI's depth only to read its node count; the timed loop
// calls next_move alone.
void next_move(benchmark::State& state, const test::SearchPosition& p) {
    AI ai = test::ai_for(p.variant);
    ai.board = p.board;
    const engine::Ruleset rules(ai.rules_values());
    engine::Search search(rules, p.board);
    engine::MoveList root;
    // The position's colour letter is turned into a Colour for the engine, while next_move takes
    // the letter itself.
    search.best_move(colour_of_letter(p.color), ai.depth, root);
    for (auto _ : state) benchmark::DoNotOptimize(ai.next_move(p.color));
    // nodes is the count of that one search; kIsIterationInvariantRate multiplies it by the
    // iterations and divides by the time, giving nodes per second as if every timed call searched
    // as many.
    state.counters["nodes"] = static_cast<double>(search.nodes());
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(search.nodes()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The public list, boards and paths converted at every call, both colours of every position.
void get_legal_moves(benchmark::State& state) {
    const auto positions = test::search_positions();
    std::vector<AI> ais;
    // One AI per position, built before the timed loop, so only get_legal_moves is measured.
    for (const auto& p : positions) ais.push_back(test::ai_for(p.variant));
    // Sums moves over every iteration, so SetItemsProcessed receives the total and reports moves
    // per second.
    std::int64_t moves = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < positions.size(); ++i)
            for (char color : {'w', 'b'})
                moves += static_cast<std::int64_t>(
                    ais[i].get_legal_moves(positions[i].board, color).size());
    }
    state.SetItemsProcessed(moves);
    // Each iteration makes two calls per position, one per colour: 10 positions give 20 calls,
    // scaled by iterations over time.
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(2 * positions.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The generator as the search uses it: on its own position, into a reused list.
void generate_moves(benchmark::State& state) {
    const auto positions = test::search_positions();
    std::vector<engine::Ruleset> rules;
    // Reserving keeps each Ruleset at the address it had when its Search was built from
    // rules.back().
    rules.reserve(positions.size());
    std::vector<std::unique_ptr<engine::Search>> searches;
    for (const auto& p : positions) {
        rules.emplace_back(test::ai_for(p.variant).rules_values());
        searches.push_back(std::make_unique<engine::Search>(rules.back(), p.board));
    }
    // The same list is refilled by every call, as the search reuses it.
    engine::MoveList list;
    std::int64_t moves = 0;
    for (auto _ : state) {
        for (auto& search : searches)
            for (Colour colour : {Colour::white, Colour::black}) {
                search->generator().legal_moves(colour, list);
                moves += static_cast<std::int64_t>(list.size());
            }
    }
    state.SetItemsProcessed(moves);
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(2 * positions.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Runs during static initialisation, so every benchmark is registered before main runs them; the
// int only exists to run the lambda, and the static list outlives it.
const int registered = [] {
    static const auto positions = test::search_positions();
    for (const auto& p : positions)
        benchmark::RegisterBenchmark(("next_move/" + p.name).c_str(), next_move, p)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("get_legal_moves", get_legal_moves);
    benchmark::RegisterBenchmark("generate_moves", generate_moves);
    return 0;
}();

}  // namespace
}  // namespace vorlan
