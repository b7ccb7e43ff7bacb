/*
 * Holds a cleaned copy of the text, the byte where the shown window begins, and a stack of earlier
 * starts. Because of that stack, pan_back returns to exactly the window left, even if the cell
 * count has changed. Windows are counted in UTF-8 characters.
 */
#include "ui/platform/braille_text.hpp"

#include "base/utf8.hpp"

namespace vorlan::platform {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Control characters as blanks; the other bytes of a text that is not UTF-8 as "?".
std::string shown_as(std::string_view text) {
    std::string shown(text);
    const bool utf8 = is_valid_utf8(shown);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes are replaced one for one, so the length stays the same. UTF-8 lead and
        // continuation bytes are all 0x80 or above, so valid text stays valid.
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
        else if (!utf8 && byte >= 0x80)
            c = '?';
    }
    return shown;
}

}  // namespace

BrailleText::BrailleText(std::string_view text) : text_(shown_as(text)) {}

void BrailleText::extend(std::string_view more) {
    text_ += ' ';
    text_ += shown_as(more);
}

std::size_t BrailleText::advance(std::size_t from, std::size_t count) const {
    std::size_t at = from;
    for (; count > 0 && at < text_.size(); --count) {
        // For "né" (bytes 6E C3 A9), advance(0, 2) steps to 1, then to 2 and past A9 to 3.
        ++at;
        while (at < text_.size() && is_continuation(static_cast<unsigned char>(text_[at]))) ++at;
    }
    return at;
}

std::string BrailleText::window(std::size_t cells) const {
    return text_.substr(begin_, advance(begin_, cells) - begin_);
}

bool BrailleText::pan_forward(std::size_t cells) {
    const std::size_t next = advance(begin_, cells);
    if (next >= text_.size()) return false;
    earlier_.push_back(begin_);
    begin_ = next;
    return true;
}

bool BrailleText::pan_back() {
    if (earlier_.empty()) return false;
    begin_ = earlier_.back();
    earlier_.pop_back();
    return true;
}

}  // namespace vorlan::platform
