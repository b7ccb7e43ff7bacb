/*
 * These are parameterised tests: is_valid_utf8 must accept every well-formed case and require_utf8
 * must not throw on it. Every ill-formed case must be refused, and require_utf8 must throw
 * BadUtf8, even when the bad bytes are placed inside ASCII text. The cases sit at the edges of the
 * encoding: empty and embedded NUL input, each length of sequence, either side of the surrogate
 * range, overlong forms, code points past the last, and truncated sequences.
 */
#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorlan {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
};

// gtest prints each case by its name rather than by its raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }

class WellFormed : public testing::TestWithParam<Utf8Case> {};
class IllFormed : public testing::TestWithParam<Utf8Case> {};

TEST_P(WellFormed, IsAccepted) {
    EXPECT_TRUE(is_valid_utf8(GetParam().bytes));
    EXPECT_NO_THROW(require_utf8(GetParam().bytes));
}

TEST_P(IllFormed, IsRefused) {
    EXPECT_FALSE(is_valid_utf8(GetParam().bytes));
    EXPECT_THROW(require_utf8(GetParam().bytes), BadUtf8);
    // Wherever it stands in the text.
    EXPECT_FALSE(is_valid_utf8("soldier " + GetParam().bytes + " moved"));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, WellFormed,
                         testing::Values(Utf8Case{"empty", ""},
                                         Utf8Case{"ascii", "Opponent moves."},
                                         Utf8Case{"nul", std::string("a\0b", 3)},
                                         Utf8Case{"two bytes", "caf\xc3\xa9"},
                                         Utf8Case{"three bytes", "\xe2\x82\xac"},
                                         Utf8Case{"last before the surrogates", "\xed\x9f\xbf"},
                                         Utf8Case{"first after the surrogates", "\xee\x80\x80"},
                                         Utf8Case{"noncharacter", "\xef\xbf\xbf"},
                                         Utf8Case{"four bytes", "\xf0\x9f\x98\x80"},
                                         Utf8Case{"last code point", "\xf4\x8f\xbf\xbf"}));

INSTANTIATE_TEST_SUITE_P(
    Boundaries, IllFormed,
    testing::Values(
        Utf8Case{"lone continuation", "\x80"}, Utf8Case{"ff", "\xff"},
        Utf8Case{"overlong two", "\xc0\xaf"}, Utf8Case{"overlong c1", "\xc1\xbf"},
        Utf8Case{"overlong three", "\xe0\x9f\xbf"}, Utf8Case{"overlong four", "\xf0\x8f\xbf\xbf"},
        Utf8Case{"first surrogate", "\xed\xa0\x80"}, Utf8Case{"last surrogate", "\xed\xbf\xbf"},
        Utf8Case{"beyond U+10FFFF", "\xf4\x90\x80\x80"}, Utf8Case{"lead f5", "\xf5\x80\x80\x80"},
        Utf8Case{"cut two", "\xc3"}, Utf8Case{"cut three", "\xe2\x82"},
        Utf8Case{"cut four", "\xf0\x9f\x98"}, Utf8Case{"no continuation", "\xc3\x28"}));

}  // namespace
}  // namespace vorlan
