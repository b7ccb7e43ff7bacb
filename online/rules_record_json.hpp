// The rules record as JSON: written for the board line and the game-state record, and
// read back, checked, from the other client.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "online/json_text.hpp"
#include "rules/rules_record.hpp"

namespace vorlan {

// A received record that is not JSON or not of the expected shape. Nothing has been set
// from it when this is thrown.
struct BadRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The largest board: its columns are named A to Z.
inline constexpr std::int64_t max_board_size = 26;

// A JSON integer that fits in 64 signed bits; std::nullopt for anything else.
std::optional<std::int64_t> json_int64(const Json& value);

Json rules_json(const RulesRecord& record);

// The game-state record nests three deep: the record, the board, a row.
inline constexpr int max_record_depth = 3;

// Parses `text` as JSON, throwing BadRecord when it is not, or when it nests deeper than
// max_record_depth.
Json parse_record_text(std::string_view text);

// An object of integer or boolean values whose "size" is an integer from 1 to 26, members
// kept in their order; throws BadRecord otherwise.
RulesRecord rules_from_json(const Json& value);
RulesRecord read_rules_record(std::string_view text);

}  // namespace vorlan
