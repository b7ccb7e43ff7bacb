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

int main() {
    std::ios::sync_with_stdio(false);
    vorlan::probe::run(std::cin, std::cout);
    return 0;
}
