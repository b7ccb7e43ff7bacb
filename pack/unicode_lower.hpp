#pragma once

#include <string>
#include <string_view>

namespace vorlan::pack {

// The Unicode default full lower-case mapping of UTF-8 text, independent of the locale.
// Throws std::invalid_argument when the text is not well-formed UTF-8.
std::string unicode_lower(std::string_view utf8);

}  // namespace vorlan::pack
