// The values a saved-game stream holds: texts, integers, booleans, lists and dictionaries.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlan::savegame {

struct Value;
struct DictEntry;

// A list of one list is List{Value(List{...})}: List{List{...}} would copy the inner list.
using List = std::vector<Value>;
// Entries in their stored order; keys are texts.
using Dict = std::vector<DictEntry>;

struct Value {
    using Data = std::variant<bool, std::int64_t, std::string, List, Dict>;

    // Defined below, where DictEntry is complete.
    Value();
    Value(bool b);
    Value(int i);
    Value(std::int64_t i);
    Value(std::string s);
    Value(const char* s);
    Value(List l);
    Value(Dict d);

    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&data);
    }
    template <class T>
    T* get_if() {
        return std::get_if<T>(&data);
    }

    bool operator==(const Value&) const = default;

    Data data;
};

struct DictEntry {
    std::string key;
    Value value;
    bool operator==(const DictEntry&) const = default;
};

inline Value::Value() : data(false) {}
inline Value::Value(bool b) : data(b) {}
inline Value::Value(int i) : data(std::int64_t{i}) {}
inline Value::Value(std::int64_t i) : data(i) {}
inline Value::Value(std::string s) : data(std::move(s)) {}
inline Value::Value(const char* s) : data(std::string(s)) {}
inline Value::Value(List l) : data(std::move(l)) {}
inline Value::Value(Dict d) : data(std::move(d)) {}

}  // namespace vorlan::savegame
