// The six variants: their rules as values and as the rules layer's records.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ai/ai.hpp"
#include "rules/rules_record.hpp"
#include "rules/variants.hpp"

namespace vorlan::test {

struct Variant {
    const char* name;
    Rules rules;
};

// In the order of the variant dialog.
inline const std::vector<Variant>& variants() {
    static const std::vector<Variant> all = {
        {"english", {8, false, false, false, false, true}},
        {"international", {10, false, true, true, true, false}},
        {"spanish", {8, false, true, true, true, false}},
        {"italian", {8, false, false, false, true, true}},
        {"russian", {8, false, true, true, false, false}},
        {"brazilian", {8, false, true, true, true, false}},
    };
    return all;
}

inline const Rules& rules_of(std::string_view name) {
    for (const Variant& v : variants())
        if (name == v.name) return v.rules;
    throw std::invalid_argument("no such variant");
}

// The rules layer's record of the variant `name`.
inline RulesRecord record_of(std::string_view name) {
    const auto at = std::find(variant_names.begin(), variant_names.end(), name);
    if (at == variant_names.end()) throw std::invalid_argument("no such variant");
    return variant_record(static_cast<std::size_t>(at - variant_names.begin()));
}

inline AI ai_for(std::string_view variant, int depth = 5) {
    AI ai(depth);
    ai.mode = record_of(variant);
    return ai;
}

inline MovePath path(std::initializer_list<Square> squares) { return MovePath(squares); }

}  // namespace vorlan::test
