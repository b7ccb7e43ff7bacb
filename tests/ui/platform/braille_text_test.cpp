#include "ui/platform/braille_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlan::platform {
namespace {

// The windows a reader meets panning forward to the end, then back to the start.
std::vector<std::string> pan_through(BrailleText text, std::size_t cells) {
    std::vector<std::string> windows = {text.window(cells)};
    while (text.pan_forward(cells)) windows.push_back(text.window(cells));
    while (text.pan_back()) windows.push_back(text.window(cells));
    return windows;
}

TEST(BrailleText, PansWindowByWindowAndBack) {
    struct Case {
        std::string text;
        std::size_t cells;
        std::vector<std::string> windows;
    };
    const std::vector<Case> cases = {
        {"White: 0 points, Black: 0 points.",
         20,
         {"White: 0 points, Bla", "ck: 0 points.", "White: 0 points, Bla"}},
        {"A1.", 20, {"A1."}},
        {"", 20, {""}},
        {"exactly twenty cells", 20, {"exactly twenty cells"}},
        {"abcdefg", 3, {"abc", "def", "g", "def", "abc"}},
        // Cells hold characters, not bytes.
        {"\xd0\xb4\xd0\xb0\xd0\xbc\xd0\xba\xd0\xb0 E3",
         3,
         {"\xd0\xb4\xd0\xb0\xd0\xbc", "\xd0\xba\xd0\xb0 ", "E3", "\xd0\xba\xd0\xb0 ",
          "\xd0\xb4\xd0\xb0\xd0\xbc"}},
        // A chat text's line breaks and tabs show as blanks; bytes that are not UTF-8 as "?".
        {"hi\nthere\t!", 20, {"hi there !"}},
        {"caf\xe9 \xff", 20, {"caf? ?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pan_through(BrailleText(c.text), c.cells), c.windows);
    }
}

TEST(BrailleText, PanningStopsAtEitherEnd) {
    BrailleText text("abcdef");
    EXPECT_FALSE(text.pan_back());
    EXPECT_TRUE(text.pan_forward(4));
    EXPECT_FALSE(text.pan_forward(4));
    EXPECT_EQ(text.window(4), "ef");
}

}  // namespace
}  // namespace vorlan::platform
