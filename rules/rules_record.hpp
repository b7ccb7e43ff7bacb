// The rules record of a game: an ordered set of key -> integer-or-boolean.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "rules/types.hpp"

namespace vorlan {

// Saved games and online lines carry both the order of the keys and the difference
// between an integer and a boolean, so both are kept as they came.
using RuleValue = std::variant<bool, std::int64_t>;

class RulesRecord {
  public:
    using Entry = std::pair<std::string, RuleValue>;

    RulesRecord() = default;
    explicit RulesRecord(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    const std::vector<Entry>& entries() const { return entries_; }
    const RuleValue* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Replaces the value of an existing key in place, or appends the key.
    void set(std::string_view key, RuleValue value);

    // Reads with a fallback for a missing key; a boolean counts as 0 or 1, an integer as
    // true when it is not 0.
    std::int64_t get_int(std::string_view key, std::int64_t fallback) const;
    bool get_flag(std::string_view key, bool fallback) const;
    // `size` for the readers that have no fallback: throws MissingSize when absent.
    std::int64_t required_size() const;

    bool operator==(const RulesRecord&) const = default;

  private:
    std::vector<Entry> entries_;
};

struct MissingSize : std::runtime_error {
    MissingSize() : std::runtime_error("the rules record holds no size") {}
};

// The rules values of a record, each missing key at its fallback (the values of Rules{}).
Rules rules_from(const RulesRecord& record);
// The record of `rules`, keys in the order size, men_move_backward, men_capture_backward,
// flying_kings, max_capture, promotion_ends (size an integer, the rest booleans).
RulesRecord record_of(const Rules& rules);

// `gamemode` of the shared state: a rules record, or the start placeholder "standard",
// which is no rules record (std::nullopt).
using GameMode = std::optional<RulesRecord>;
inline constexpr std::string_view placeholder_game_mode = "standard";

}  // namespace vorlan
