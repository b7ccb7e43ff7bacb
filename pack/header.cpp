#include "pack/header.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "json_input/bounded_parse.hpp"
#include "pack/errors.hpp"

namespace vorlan::pack {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";

std::int64_t integer_from_text(std::string_view text) {
    const auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) throw std::invalid_argument("empty text");
    text = text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        throw std::invalid_argument("not a decimal integer: " + std::string(text));
    }
    if (text.front() == '+') text.remove_prefix(1);  // from_chars takes only a minus sign
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{}) throw std::out_of_range("integer out of range");
    return value;
}

std::int64_t integer_from_float(double value) {
    const double truncated = std::trunc(value);
    // 2^63 is exactly representable; every double below it and from -2^63 fits.
    constexpr double limit = 9223372036854775808.0;
    if (!(truncated >= -limit && truncated < limit)) throw std::out_of_range("number out of range");
    return static_cast<std::int64_t>(truncated);
}

// Offsets and sizes: integers as they are, fractions truncated toward zero, booleans as 1 and 0,
// decimal texts with optional sign and surrounding white space.
std::int64_t header_integer(const ordered_json& value) {
    switch (value.type()) {
        case json::value_t::number_integer:
            return value.get<std::int64_t>();
        case json::value_t::number_unsigned: {
            const auto unsigned_value = value.get<std::uint64_t>();
            if (unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max())) {
                throw std::out_of_range("integer out of range");
            }
            return static_cast<std::int64_t>(unsigned_value);
        }
        case json::value_t::number_float:
            return integer_from_float(value.get<double>());
        case json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case json::value_t::string:
            return integer_from_text(value.get_ref<const std::string&>());
        default:
            throw std::invalid_argument(std::string("cannot convert ") + value.type_name() +
                                        " to an integer");
    }
}

PackEntry entry_from_json(const ordered_json& entry) {
    if (!entry.is_object()) throw std::invalid_argument("entry is not an object");
    for (const char* member : {"offset", "size"}) {
        if (!entry.contains(member)) {
            throw std::invalid_argument(std::string("entry has no \"") + member + "\"");
        }
    }
    return PackEntry{header_integer(entry.at("offset")), header_integer(entry.at("size"))};
}

// The token as it appears in messages: quotes, backslashes and control characters escaped.
std::string printable_token(const std::string& token) {
    const std::string quoted = json(token).dump(-1, ' ', false, json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

// A header nests three deep; members that the reader ignores may nest a little deeper.
constexpr int max_header_depth = 16;
// Each entry is three values (an object, its offset and size): room for over 300,000
// assets, where each value parsed costs many times its bytes of text.
constexpr std::size_t max_header_values = 1'000'000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `token` is one JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool is_json_number(std::string_view token) {
    std::size_t i = 0;
    const auto skip = [&](std::string_view chars) {
        if (i < token.size() && chars.find(token[i]) != std::string_view::npos) ++i;
    };
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < token.size() && is_digit(token[i])) ++i;
        return i > start;
    };
    skip("-");
    if (i < token.size() && token[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        skip("+-");
        if (!digits()) return false;
    }
    return i == token.size();
}

enum class Number { fits, overflows, invalid };

Number classify_number(std::string_view token) {
    if (!is_json_number(token)) return Number::invalid;
    // Without an exponent a number overflows a double only beyond 308 digits.
    if (token.find_first_of("eE") == std::string_view::npos && token.size() <= 308) {
        return Number::fits;
    }
    // The parser refuses one number alone only when it is out of range.
    return ordered_json::parse(token, nullptr, false).is_discarded() ? Number::overflows
                                                                     : Number::fits;
}

// JSON allows numbers that no double holds, such as 1e400, and the parser refuses them.
// Each such number becomes null padded with blanks to its length: a value that does not
// convert, in a text whose positions are unchanged. Outside strings, a number is the
// longest run of the characters that numbers are written with; a run that is no number
// makes the text invalid there, so the rest is left for the parser to refuse.
std::string overflowing_numbers_as_null(std::string_view text) {
    std::string out(text);
    bool in_string = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '-' || is_digit(c)) {
            const std::size_t end =
                std::min(out.find_first_not_of("0123456789+-.eE", i), out.size());
            switch (classify_number(std::string_view(out).substr(i, end - i))) {
                case Number::fits:
                    break;
                case Number::overflows:
                    out.replace(i, end - i, "null" + std::string(end - i - 4, ' '));
                    break;
                case Number::invalid:
                    return out;
            }
            i = end - 1;
        }
    }
    return out;
}

ordered_json parse_json(std::span<const std::uint8_t> header) {
    try {
        // Decoded, a byte order mark is U+FEFF, which JSON does not allow, though the parser
        // would skip it.
        constexpr std::array<std::uint8_t, 3> bom{0xEF, 0xBB, 0xBF};
        if (header.size() >= bom.size() && std::equal(bom.begin(), bom.end(), header.begin())) {
            throw std::invalid_argument("byte order mark before the JSON text");
        }
        const std::string_view text(reinterpret_cast<const char*>(header.data()), header.size());
        try {
            return json_input::parse(text, max_header_depth, max_header_values);
        } catch (const ordered_json::out_of_range&) {
            return json_input::parse(overflowing_numbers_as_null(text), max_header_depth,
                                     max_header_values);
        }
    } catch (const ordered_json::exception&) {
        std::throw_with_nested(InvalidPackError("Invalid header JSON."));
    } catch (const std::invalid_argument&) {  // also json_input's bounds
        std::throw_with_nested(InvalidPackError("Invalid header JSON."));
    }
}

}  // namespace

std::string serialize_header(const EntryTable& entries) {
    json table = json::object();
    for (const auto& [token, entry] : entries) {
        table[token] = {{"offset", entry.offset}, {"size", entry.size}};
    }
    // nlohmann::json keeps members in a std::map, so dump() sorts them by name.
    return json{{"entries", std::move(table)}, {"version", VERSION}}.dump();
}

EntryTable parse_header(std::span<const std::uint8_t> header) {
    const ordered_json document = parse_json(header);
    if (!document.is_object()) throw InvalidPackError("Invalid header JSON.");
    const auto found = document.find("entries");
    if (found == document.end()) return {};
    if (!found->is_object()) throw InvalidPackError("Invalid pack entry table.");

    EntryTable table;
    for (const auto& [token, entry] : found->items()) {
        try {
            table[token] = entry_from_json(entry);
        } catch (const std::exception&) {
            std::throw_with_nested(
                InvalidPackError("Invalid entry for token '" + printable_token(token) + "'"));
        }
    }
    return table;
}

}  // namespace vorlan::pack
