/*
 * Walks the text with ICU's U8_NEXT, which advances the index past each sequence and yields a
 * negative code point for an ill-formed one; the first such ends the test.
 */
#include "base/utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace vorlan {

bool is_valid_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    for (std::int64_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

void require_utf8(std::string_view text) {
    if (!is_valid_utf8(text)) throw BadUtf8();
}

}  // namespace vorlan
