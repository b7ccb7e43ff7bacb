// One line of ai-probe's input and its answer.
#pragma once

#include <string>

namespace vorlan::probe {

// The JSON answer to one input line, without its line end: the opponent's view of the
// position, or {"error": "..."} for a line that cannot be read.
std::string answer(const std::string& line);

}  // namespace vorlan::probe
