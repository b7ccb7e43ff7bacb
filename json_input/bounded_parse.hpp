// JSON from outside the program, parsed with a bound on how deep arrays and objects nest.
// The library copies and destroys nested values recursively, so unbounded nesting in a
// small text would exhaust the stack.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace vorlan::json_input {

// Arrays and objects nest deeper than the reader allows.
struct TooDeep : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One JSON document whose arrays and objects nest at most `max_depth` deep (a bare array
// is one deep). Throws nlohmann::ordered_json::exception for text that is not JSON, and
// TooDeep as soon as an array or object would open one level too deep, before anything
// deeper is built.
nlohmann::ordered_json parse(std::string_view text, int max_depth);

}  // namespace vorlan::json_input
