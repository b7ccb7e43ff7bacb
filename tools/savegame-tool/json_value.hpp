// Stream values as JSON: lists as arrays, dictionaries as objects in their stored order.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "savegame/value.hpp"

namespace vorlan::savegame {

struct JsonValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

nlohmann::ordered_json to_json(const Value& value);

// Throws JsonValueError for null, a number that is not a 64-bit integer, or arrays and
// objects nested deeper than a stream may hold.
Value value_from_json(const nlohmann::ordered_json& json);

}  // namespace vorlan::savegame
