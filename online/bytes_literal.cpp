/*
 * Builds the printable b'...' form of raw bytes for the receive trace, optionally shortened to a
 * byte limit. quote_for() picks the quote once for the whole text, and escape() gives each byte
 * its escaped form under that quote. The limited bytes_literal() first measures the full literal,
 * then copies escaped bytes while they fit and appends a count of the bytes left out.
 */
#include "online/bytes_literal.hpp"

#include <algorithm>

namespace vorlan {

namespace {

// One byte's escaped form; `size` is how many of `text`'s 1 to 4 chars are used, so the array is
// never read as a terminated string.
struct Escaped {
    char text[4];
    std::size_t size;
};

Escaped escape(char ch, char quote) {
    static constexpr char hex[] = "0123456789abcdef";
    auto byte = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == quote) return {{'\\', ch}, 2};
    if (ch == '\t') return {{'\\', 't'}, 2};
    if (ch == '\n') return {{'\\', 'n'}, 2};
    if (ch == '\r') return {{'\\', 'r'}, 2};
    // The byte is split into high and low nibble, e.g. 0xC3 gives "\xc3".
    if (byte < 0x20 || byte >= 0x7F) return {{'\\', 'x', hex[byte >> 4], hex[byte & 0xF]}, 4};
    return {{ch}, 1};
}

char quote_for(std::string_view bytes) {
    const bool has_single = bytes.find('\'') != std::string_view::npos;
    const bool has_double = bytes.find('"') != std::string_view::npos;
    // Two kinds of quote, or none, keep the single quote.
    return has_single && !has_double ? '"' : '\'';
}

}  // namespace

std::string bytes_literal(std::string_view bytes) {
    return bytes_literal(bytes, std::string::npos);
}

std::string bytes_literal(std::string_view bytes, std::size_t limit) {
    const char quote = quote_for(bytes);
    std::size_t whole = 3;  // b and the two quotes
    for (char ch : bytes) whole += escape(ch, quote).size;
    // Built from the full byte count, the note is at least as long as the one finally written,
    // since fewer bytes remain after a cut.
    const std::string cut_note = " and " + std::to_string(bytes.size()) + " more bytes";
    // Without the closing quote and the note of a cut literal.
    const std::size_t room = whole <= limit ? whole : limit - std::min(limit, 1 + cut_note.size());

    std::string out = "b";
    out += quote;
    std::size_t done = 0;
    for (; done < bytes.size(); ++done) {
        const Escaped e = escape(bytes[done], quote);
        // Example: 100 bytes 'a' and limit 30 give room 10. Starting from "b'", eight bytes fit,
        // and the result "b'aaaaaaaa' and 92 more bytes" is 29 bytes long.
        if (out.size() + e.size > room) break;
        out.append(e.text, e.size);
    }
    out += quote;
    if (done < bytes.size()) out += " and " + std::to_string(bytes.size() - done) + " more bytes";
    return out;
}

}  // namespace vorlan
