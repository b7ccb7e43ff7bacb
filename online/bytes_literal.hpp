// The form in which received bytes are traced to standard output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlan {

// b'...' with the bytes inside: the double quote is used instead when the bytes hold a
// single quote and no double quote; the backslash and the chosen quote are escaped; tab,
// LF and CR are \t, \n, \r; other bytes below 0x20 or from 0x7F up are \x and two
// lowercase hexadecimal digits.
std::string bytes_literal(std::string_view bytes);

// As bytes_literal(), in at most `limit` bytes: when the whole does not fit, the literal
// of the first bytes, then " and N more bytes".
std::string bytes_literal(std::string_view bytes, std::size_t limit);

}  // namespace vorlan
