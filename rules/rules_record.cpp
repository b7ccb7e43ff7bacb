/*
 * Keeps the rules record as a plain list of key and value pairs that is searched front to back, so
 * keys stay in the order they were first set. The readers fall back on a value when a key is
 * missing and convert between booleans and integers. rules_from and record_of convert between a
 * record and the Rules struct.
 */
#include "rules/rules_record.hpp"

#include <algorithm>

namespace vorlan {

// The pointer goes into entries_, so a later set that appends a key can invalidate it.
const RuleValue* RulesRecord::find(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

// Replacing a value in place keeps the key where it was; only a new key goes to the end.
void RulesRecord::set(std::string_view key, RuleValue value) {
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = value;
            return;
        }
    }
    entries_.emplace_back(std::string(key), value);
}

std::int64_t RulesRecord::get_int(std::string_view key, std::int64_t fallback) const {
    const RuleValue* v = find(key);
    if (!v) return fallback;
    if (auto b = std::get_if<bool>(v)) return *b ? 1 : 0;
    // The variant holds only bool or int64, so once the bool check fails, std::get cannot throw.
    return std::get<std::int64_t>(*v);
}

bool RulesRecord::get_flag(std::string_view key, bool fallback) const {
    const RuleValue* v = find(key);
    if (!v) return fallback;
    if (auto b = std::get_if<bool>(v)) return *b;
    // An integer counts as a flag by being nonzero: a size of 8 reads as true.
    return std::get<std::int64_t>(*v) != 0;
}

std::int64_t RulesRecord::required_size() const {
    // contains is checked first so the 0 fallback is never returned; a stored size of 0 is still
    // returned as 0.
    if (!contains("size")) throw MissingSize();
    return get_int("size", 0);
}

Rules rules_from(const RulesRecord& r) {
    // Holds Rules' initial member values, so a record without promotion_ends gives true.
    constexpr Rules fallback;
    Rules out;
    out.size = static_cast<int>(r.get_int("size", fallback.size));
    out.men_move_backward = r.get_flag("men_move_backward", fallback.men_move_backward);
    out.men_capture_backward = r.get_flag("men_capture_backward", fallback.men_capture_backward);
    out.flying_kings = r.get_flag("flying_kings", fallback.flying_kings);
    out.max_capture = r.get_flag("max_capture", fallback.max_capture);
    out.promotion_ends = r.get_flag("promotion_ends", fallback.promotion_ends);
    return out;
}

RulesRecord record_of(const Rules& rules) {
    // std::int64_t{} makes size the integer alternative, and the flags stay booleans.
    return RulesRecord({
        {"size", std::int64_t{rules.size}},
        {"men_move_backward", rules.men_move_backward},
        {"men_capture_backward", rules.men_capture_backward},
        {"flying_kings", rules.flying_kings},
        {"max_capture", rules.max_capture},
        {"promotion_ends", rules.promotion_ends},
    });
}

}  // namespace vorlan
