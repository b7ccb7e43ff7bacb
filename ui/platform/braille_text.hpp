// A text as a braille display shows it: one window of as many characters as the display has
// cells, moved through window by window with the display's pan keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlan::platform {

class BrailleText {
  public:
    BrailleText() = default;
    // Shows `text` from its first window. Line breaks and other control characters show as
    // blanks; a text that is not UTF-8 shows its other bytes as "?".
    explicit BrailleText(std::string_view text);

    // Adds `more` at the end, after a blank, where it is read on from the window shown.
    void extend(std::string_view more);

    // The characters of the window shown, at most `cells` of them, as UTF-8.
    std::string window(std::size_t cells) const;
    // Moves to the next window of `cells` characters. False, and nothing moves, at the last.
    bool pan_forward(std::size_t cells);
    // Moves back to the window shown before the last pan forward. False at the first.
    bool pan_back();

  private:
    // The byte where the character `count` characters after the one at `from` begins.
    std::size_t advance(std::size_t from, std::size_t count) const;

    std::string text_;
    std::size_t begin_ = 0;             // byte where the window shown begins
    std::vector<std::size_t> earlier_;  // where the windows before it began
};

}  // namespace vorlan::platform
