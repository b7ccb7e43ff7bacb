/*
 * Walks the answer one code point at a time with ICU's U8_NEXT and copies each kept code point's
 * own bytes, so the name stays UTF-8 and is cut by characters rather than bytes.
 */
#include "server/player_name.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace vorlan::server {

std::string player_name(std::string_view answer, std::size_t max_characters) {
    std::string name;
    std::size_t characters = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(answer.data());
    const auto length = static_cast<std::int32_t>(answer.size());
    for (std::int32_t i = 0; i < length && characters < max_characters;) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT moves i past the sequence and gives a negative c for an ill-formed one; dropped
        // code points do not count toward max_characters.
        if (c < 0 || c == '|' || u_charType(c) == U_CONTROL_CHAR) continue;
        if (c == ' ' && name.empty()) continue;
        name.append(
            answer.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        ++characters;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace vorlan::server
