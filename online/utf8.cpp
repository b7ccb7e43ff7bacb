/*
 * Validates UTF-8 one code point at a time. lead_of takes the sequence length, the payload bits
 * and the smallest allowed value from the first byte. next_code_point appends six bits for each
 * continuation byte and then rejects values outside the allowed ranges. require_utf8 walks the
 * whole text with next_code_point.
 */
#include "online/utf8.hpp"

namespace vorlan {

namespace {

struct Lead {
    int length;
    char32_t bits;
    char32_t smallest;  // below this the form is overlong
};

std::optional<Lead> lead_of(unsigned char byte) {
    if (byte < 0x80) return Lead{1, byte, 0};
    if ((byte & 0xE0) == 0xC0) return Lead{2, byte & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0) return Lead{3, byte & 0x0Fu, 0x800};
    if ((byte & 0xF8) == 0xF0) return Lead{4, byte & 0x07u, 0x10000};
    // Continuation bytes 0x80 to 0xBF and bytes from 0xF8 up cannot start a sequence.
    return std::nullopt;
}

}  // namespace

std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    auto lead = lead_of(static_cast<unsigned char>(text[pos]));
    if (!lead || pos + lead->length > text.size()) return std::nullopt;
    char32_t cp = lead->bits;
    for (int i = 1; i < lead->length; ++i) {
        auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte & 0x3Fu);
    }
    // For example, C0 80 decodes to 0, below 0x80, so it is overlong. F4 90 80 80 decodes to
    // 0x110000, which is beyond the range.
    if (cp < lead->smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += lead->length;
    return cp;
}

void require_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (!next_code_point(text, pos)) throw BadUtf8();
}

}  // namespace vorlan
