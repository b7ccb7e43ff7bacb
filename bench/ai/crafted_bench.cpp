// Boards made to hold more capture sequences than any game, as a saved game or a friend's
// record could bring them: the capture lattices of every size (plain and with flying kings),
// 40 kings a side on 26 by 26, and a lattice whose empty rows hold a king on every third
// square, each of whose searches reaches the bound. Per board, one line:
// - time: the computer's depth-5 search (AI::next_move, as its turn runs it);
// - select_ms: the move key, nothing selected, on the last white king that can capture, as the
//   window's GUI thread runs it: the maximum-capture check at selection, which counts the
//   chains of the pieces before it and of the whole side;
// - peak_MB: the peak resident memory of a child process forked to make that selection and
//   that search: the bench's own heap and what they add (not the shared libraries);
// - depth: the deepest depth completed within the work bound; work: the work counted.
//
// Measured on an 8-core development machine shared with other builds (RelWithDebInfo):
// lattices of 8 to 26 searched within 61 ms (flying: 70 ms), all to depth 5, the selection
// within 0.26 ms (flying: 0.51 ms), at most 4.4 MB; 40 kings a side 405 ms (depth 1, the
// bound of work reached twice), selection 0.02 ms; kings in the lattice's empty rows 382 ms
// (depth 4), selection 1.6 ms, 5.1 MB. Before the searches were bounded, ai-probe took 3.6 s
// and 505 MB on the 14 by 14 lattice at depth 1, passed 3 GB within 12 s at 16 by 16, and
// ran past 30 s (4.1 GB) on the flying 12 by 12 at depth 5 and past 150 s on both boards
// of kings.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "ai/ai.hpp"
#include "ai/search.hpp"
#include "online/state_relay.hpp"
#include "rules/move_entry.hpp"
#include "rules/rule_book.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan {
namespace {

using Clock = std::chrono::steady_clock;

struct Crafted {
    std::string name;
    Rules rules;
    Board board;
};

// The last white piece, in scan order, that can capture: the one whose selection counts the
// chains of all the others first.
Square last_white_capturer(const Crafted& crafted) {
    const RuleBook book(crafted.rules);
    Square last;
    for (int r = 0; r < crafted.rules.size; ++r)
        for (int c = 0; c < crafted.rules.size; ++c)
            if (crafted.board[r][c] == 'W' && book.can_piece_capture(crafted.board, r, c))
                last = {r, c};
    return last;
}

// One press of the move key on that piece, white to move, nothing selected.
double select_seconds(const Crafted& crafted) {
    GameState state;
    state.set_gamemode(record_of(crafted.rules));
    state.set_board(crafted.board);
    state.set_move_stack({});
    state.set_scores({0, 0});
    state.set_wantturn(true);
    state.set_turn(Turn::white);
    state.set_mode(Mode::offline);
    state.set_movement({});
    const Square king = last_white_capturer(crafted);
    state.set_cursor(king.row, king.col);
    test::Log log;
    test::RecordingVoice<> voice(log);
    test::RecordingHandoff handoff(log);
    StateRelay relay(state);
    const auto start = Clock::now();
    move(state, voice, relay, handoff);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

AI computer_for(const Crafted& crafted) {
    AI ai(5);
    ai.mode = record_of(crafted.rules);
    ai.board = crafted.board;
    return ai;
}

// The peak resident memory, in bytes, of a child process that runs `work` from this one.
template <class Work>
double peak_bytes_of(Work&& work) {
    malloc_trim(0);  // what this process freed is not counted in the child
    std::ofstream("/proc/self/clear_refs") << "5";
    const pid_t pid = fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "wait4");
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

void crafted_board(benchmark::State& bench, const Crafted& crafted) {
    const AI ai = computer_for(crafted);
    for (auto _ : bench) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ai.next_move('w'));
        bench.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::vector<double> selects;
    for (int i = 0; i < 5; ++i) selects.push_back(select_seconds(crafted));
    std::sort(selects.begin(), selects.end());
    bench.counters["select_ms"] = selects[selects.size() / 2] * 1e3;
    bench.counters["peak_MB"] = peak_bytes_of([&] {
                                    select_seconds(crafted);
                                    benchmark::DoNotOptimize(ai.next_move('w'));
                                }) /
                                1e6;
    const engine::Ruleset rules(crafted.rules);
    engine::Search search(rules, crafted.board);
    engine::MoveList root;
    search.best_move(Colour::white, ai.depth, root);
    bench.counters["depth"] = search.depth_completed();
    bench.counters["work"] = static_cast<double>(search.work());
}

const bool registered = [] {
    static std::vector<Crafted> boards;
    for (bool flying : {false, true})
        for (int size = 8; size <= 26; ++size)
            boards.push_back(
                {std::string(flying ? "flying-lattice/" : "lattice/") + std::to_string(size),
                 test::lattice_rules(size, flying), test::capture_lattice(size)});
    boards.push_back({"crowded-kings/26", test::lattice_rules(26, true), test::crowded_kings()});
    boards.push_back(
        {"kings-in-lattice/26", test::lattice_rules(26, true), test::kings_in_lattice(26)});
    for (const Crafted& crafted : boards)
        benchmark::RegisterBenchmark(("crafted/" + crafted.name).c_str(), crafted_board, crafted)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

}  // namespace
}  // namespace vorlan
