// Stream values as JSON: lists as arrays, dictionaries as objects in their stored order.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "savegame/stream_reader.hpp"
#include "savegame/value.hpp"

namespace vorlan::savegame {

struct JsonValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The keys of each dictionary must differ, as they do in a value that the stream reader
// or value_from_json() made.
nlohmann::ordered_json to_json(const Value& value);

// Throws JsonValueError for null, a number that is not a 64-bit integer, or arrays and
// objects nested deeper than a stream may hold.
Value value_from_json(const nlohmann::ordered_json& json);
// Each value that the stream reader holds costs it at least a Value, so no saved game holds
// more than this many.
inline constexpr std::size_t max_json_values = max_held_bytes / sizeof(Value);

// The same from JSON text, whose nesting and number of values are bounded while it is
// parsed. Throws JsonValueError, or nlohmann::ordered_json::exception for text that is not
// JSON.
Value value_from_json_text(std::string_view text);

}  // namespace vorlan::savegame
