/*
 * Lower-cases UTF-8 through ICU. The length must fit ICU's int32_t and the bytes must be
 * well-formed before conversion to UTF-16. The text is then lowered with root rules and converted
 * back. The full mapping may lengthen text: "İ" becomes "i" followed by a combining dot.
 */
#include "pack/unicode_lower.hpp"

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <limits>
#include <stdexcept>

#include "base/utf8.hpp"

namespace vorlan::pack {

std::string unicode_lower(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::invalid_argument("Name is too long.");
    }
    if (!is_valid_utf8(utf8)) throw std::invalid_argument("Name is not valid UTF-8.");
    const icu::StringPiece piece(utf8.data(), static_cast<int32_t>(utf8.size()));
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(piece);
    // The root locale gives the default mapping, without Turkish or Lithuanian rules.
    text.toLower(icu::Locale::getRoot());
    std::string lowered;
    text.toUTF8String(lowered);
    return lowered;
}

}  // namespace vorlan::pack
