// Strict UTF-8 decoding for text that comes from the server or goes into JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vorlan {

struct BadUtf8 : std::runtime_error {
    BadUtf8() : std::runtime_error("text is not valid UTF-8") {}
};

// Decodes the code point that starts at `pos` and moves `pos` past it. Overlong forms,
// surrogates, values beyond U+10FFFF and cut sequences give std::nullopt, `pos` unchanged.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos);

// Throws BadUtf8 unless the whole of `text` is valid UTF-8.
void require_utf8(std::string_view text);

}  // namespace vorlan
