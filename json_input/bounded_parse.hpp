// JSON from outside the program, parsed with a bound on how deep arrays and objects nest
// and on how many values it holds. The library copies and destroys nested values
// recursively, so unbounded nesting in a small text would exhaust the stack; and each
// value costs many times the bytes of its text.
#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace vorlan::json_input {

// Arrays and objects nest deeper than the reader allows.
struct TooDeep : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The text holds more values than the reader allows.
struct TooManyValues : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// One JSON document whose arrays and objects nest at most `max_depth` deep (a bare array
// is one deep) and which holds at most `max_values` values: each array, object, text,
// number, boolean and null counts one, object keys none. Throws
// nlohmann::ordered_json::exception for text that is not JSON, TooDeep as soon as an array
// or object would open one level too deep, before anything deeper is built, and
// TooManyValues as soon as one value more is read.
nlohmann::ordered_json parse(std::string_view text, int max_depth,
                             std::size_t max_values = std::numeric_limits<std::size_t>::max());

}  // namespace vorlan::json_input
