// One line of ai-probe's input and its answer.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace vorlan::probe {

// The JSON answer to one input line, without its line end: the opponent's view of the
// position, or {"error": "..."} for a line that cannot be read.
std::string answer(const std::string& line);

// A line longer than any position needs (a 26 by 26 board is about 4 KB) is not held:
// its answer is an error.
inline constexpr std::size_t max_line = std::size_t{1} << 20;

// The most plies that "depth" and "perft" take: both recurse once per ply, so a larger
// count could overflow the stack.
inline constexpr int max_plies = 64;

// Answers each line of `in` that is not blank, one answer line each, flushed.
void run(std::istream& in, std::ostream& out);

}  // namespace vorlan::probe
