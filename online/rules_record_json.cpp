/*
 * Converts rules records to and from JSON. rules_json writes each entry under its key with its
 * boolean or integer value. parse_record_text parses with a depth bound and turns both JSON errors
 * and excess nesting into BadRecord. rules_from_json accepts only objects of booleans and 64-bit
 * integers, and requires a "size" from 1 to max_board_size. read_rules_record chains the two
 * reading steps.
 */
#include "online/rules_record_json.hpp"

#include <limits>
#include <variant>

#include "json_input/bounded_parse.hpp"

namespace vorlan {

namespace {

// Booleans are tested before integers. Anything else gives nullopt: a float, a string, null, a
// nested value, or an unsigned value above the int64 range.
std::optional<RuleValue> rule_value(const Json& value) {
    if (value.is_boolean()) return RuleValue{value.get<bool>()};
    if (auto n = json_int64(value)) return RuleValue{*n};
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> json_int64(const Json& value) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        // A value of 2^63 or more parses as unsigned and is refused here rather than wrapped to a
        // negative number.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    // Unsigned values also pass is_number_integer, but they have already returned above, so only
    // signed values reach this line.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

Json rules_json(const RulesRecord& record) {
    Json out = Json::object();
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (const RulesRecord::Entry& entry : record.entries())
        std::visit([&](auto v) { out[entry.first] = v; }, entry.second);
    return out;
}

Json parse_record_text(std::string_view text) {
    try {
        return json_input::parse(text, max_record_depth);
    } catch (const Json::exception&) {
        throw BadRecord("the record is not valid JSON");
    } catch (const json_input::TooDeep&) {
        throw BadRecord("the record nests deeper than a record does");
    }
}

RulesRecord rules_from_json(const Json& value) {
    if (!value.is_object()) throw BadRecord("the rules record is not an object");
    std::vector<RulesRecord::Entry> entries;
    for (const auto& [key, item] : value.items()) {
        auto v = rule_value(item);
        if (!v) throw BadRecord("a rules value is neither an integer nor a boolean");
        entries.emplace_back(key, *v);
    }
    RulesRecord record(std::move(entries));
    // The size is looked up on the built record, after every value has passed its type check.
    const RuleValue* size = record.find("size");
    const auto* n = size ? std::get_if<std::int64_t>(size) : nullptr;
    // A "size" that is missing or boolean gives a null n and is refused like one out of range, so
    // 0, 27 and true all throw.
    if (!n || *n < 1 || *n > max_board_size)
        throw BadRecord("the rules record's size is not an integer from 1 to 26");
    return record;
}

RulesRecord read_rules_record(std::string_view text) {
    return rules_from_json(parse_record_text(text));
}

}  // namespace vorlan
