/*
 * Converts savegame Values to and from nlohmann ordered JSON. to_json walks a Value with the
 * ToJson visitor, turning lists into arrays and dictionaries into objects in their stored order.
 * from_json walks JSON back while counting nesting, and refuses null, non-integer numbers and
 * integers beyond int64. value_from_json_text bounds nesting and the number of values while
 * parsing, and turns those parser limits into JsonValueError.
 */
#include "tools/savegame-tool/json_value.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "json_input/bounded_parse.hpp"
#include "savegame/opcodes.hpp"

namespace vorlan::savegame {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* too_deep = "arrays and objects nest deeper than three";

struct ToJson {
    Json operator()(bool b) const { return b; }
    Json operator()(std::int64_t i) const { return i; }
    Json operator()(const std::string& s) const { return s; }
    Json operator()(const List& list) const {
        Json array = Json::array();
        for (const Value& item : list) array.push_back(to_json(item));
        return array;
    }
    // Each member is appended: looking every key up first would take time that grows with
    // the square of the entries.
    Json operator()(const Dict& dict) const {
        Json object = Json::object();
        // Writing straight into the member list keeps the dictionary's order; the keys are taken
        // to differ, as the header requires.
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(dict.size());
        for (const DictEntry& entry : dict) members.emplace_back(entry.key, to_json(entry.value));
        return object;
    }
};

Value integer_from(const Json& json) {
    // An unsigned value above the int64 maximum, such as 9223372036854775808, is refused; every
    // other integer converts exactly.
    if (json.is_number_unsigned() &&
        json.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
        throw JsonValueError("the integer " + json.dump() + " does not fit in 64 bits");
    }
    return json.get<std::int64_t>();
}

Value from_json(const Json& json, int nesting) {
    if (json.is_array() || json.is_object()) {
        // nesting counts the arrays and objects above this value, starting at 0, so a container at
        // depth max_nesting is refused while a scalar there passes.
        if (nesting == max_nesting) {
            throw JsonValueError(too_deep);
        }
    }
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return integer_from(json);
    if (json.is_string()) return json.get<std::string>();
    if (json.is_array()) {
        List list;
        for (const Json& item : json) list.push_back(from_json(item, nesting + 1));
        return list;
    }
    if (json.is_object()) {
        Dict dict;
        for (const auto& [key, item] : json.items()) {
            dict.push_back(DictEntry{key, from_json(item, nesting + 1)});
        }
        return dict;
    }
    // Only floating-point numbers reach this point, since integers were taken above; null is all
    // that is left after it.
    if (json.is_number()) {
        throw JsonValueError("the number " + json.dump() + " is not an integer of 64 bits");
    }
    throw JsonValueError("null has no place in a saved game");
}

}  // namespace

Json to_json(const Value& value) { return std::visit(ToJson{}, value.data); }

Value value_from_json(const Json& json) { return from_json(json, 0); }

Value value_from_json_text(std::string_view text) {
    try {
        return value_from_json(json_input::parse(text, max_nesting, max_json_values));
    } catch (const json_input::TooDeep&) {
        throw JsonValueError(too_deep);
    } catch (const json_input::TooManyValues&) {
        throw JsonValueError("more than " + std::to_string(max_json_values) +
                             " values, more than any saved game holds");
    }
}

}  // namespace vorlan::savegame
