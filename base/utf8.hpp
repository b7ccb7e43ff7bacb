// Well-formed UTF-8, the one test of it for every text that comes from outside or must go
// out as UTF-8.
#pragma once

#include <stdexcept>
#include <string_view>

namespace vorlan {

struct BadUtf8 : std::runtime_error {
    BadUtf8() : std::runtime_error("text is not valid UTF-8") {}
};

// No overlong forms, surrogates, code points above U+10FFFF or cut sequences.
bool is_valid_utf8(std::string_view text);

// Throws BadUtf8 unless is_valid_utf8(text).
void require_utf8(std::string_view text);

}  // namespace vorlan
