// ai-probe: runs the computer opponent on positions read as JSON lines from standard input
// and writes one JSON line per position: its legal moves, evaluation, chosen move and the
// search time, and a perft count when asked.
//
// In:  {"rules": {...} or anything else for "no rules record", "board": [["." ,"b", ...], ...],
//       "color": "w" | "b", "depth": N (default 5), "perft": N (optional)}
// Out: {"moves": [[[r, c], ...], ...], "eval": E, "best": [[r, c], ...] | null, "ms": T,
//       "perft": P}, or {"error": "..."} for a line that cannot be read.
#include <iostream>

#include "tools/ai-probe/probe.hpp"
#include "tools/standard_options.hpp"

namespace {

constexpr const char* USAGE =
    "usage: ai-probe < positions.jsonl\n"
    "       ai-probe --help | --version\n"
    "Answers each position, one JSON object a line on standard input, with one JSON line:\n"
    "the legal moves, the evaluation, the computer's move and the search time.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const auto status = argc == 2
                                ? vorlan::tools::answer_standard_option(argv[1], "ai-probe", USAGE)
                                : std::nullopt;
        if (status) return *status;
        std::cerr << USAGE;
        return 2;
    }
    std::ios::sync_with_stdio(false);
    vorlan::probe::run(std::cin, std::cout);
    return 0;
}
