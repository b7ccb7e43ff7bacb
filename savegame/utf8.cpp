/*
 * Reports whether the whole text decodes as UTF-8, using ICU's U8_NEXT, which gives a negative
 * code point for a malformed sequence.
 */
#include "savegame/utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace vorlan::savegame {

bool is_valid_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace vorlan::savegame
