/*
 * Checks to_json_text, the writer behind the rules and status records. Output puts one blank after
 * each comma and colon and keeps members in insertion order. Integers keep the full 64-bit range,
 * and strings are escaped down to printable ASCII that parses back to the same text. Text that is
 * not valid UTF-8 throws BadUtf8.
 */
#include "online/json_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/utf8.hpp"

namespace vorlan {
namespace {

TEST(JsonText, OneBlankAfterEachCommaAndColonInMemberOrder) {
    Json value = Json::object();
    // "size" is inserted before "a" and comes out first, so members keep insertion order instead
    // of being sorted.
    value["size"] = 10;
    value["flying_kings"] = true;
    value["list"] = Json::array({-3, "x", Json::array(), Json::object(), nullptr, false});
    value["a"] = Json::array({Json::array({1, 2}), Json::object({{"k", 0}})});
    EXPECT_EQ(to_json_text(value),
              R"({"size": 10, "flying_kings": true, "list": [-3, "x", [], {}, null, false], )"
              R"("a": [[1, 2], {"k": 0}]})");
}

TEST(JsonText, IntegersAtTheEndsOfTheirRange) {
    // Covers both signed 64-bit ends and the unsigned maximum, none of which may lose precision.
    EXPECT_EQ(
        to_json_text(Json::array({INT64_MIN, INT64_MAX, std::uint64_t{18446744073709551615u}})),
        "[-9223372036854775808, 9223372036854775807, 18446744073709551615]");
}

struct EscapeCase {
    std::string text;
    std::string written;
};

class JsonStringEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringEscape, IsWrittenAsPlainAscii) {
    const std::string out = to_json_text(Json(GetParam().text));
    EXPECT_EQ(out, GetParam().written);
    // Every output byte must be in 0x20 to 0x7E, so control bytes, DEL and non-ASCII are all
    // escaped.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    }));
    // The escaped text must parse back to the exact input bytes.
    EXPECT_EQ(Json::parse(out).get<std::string>(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringEscape,
    testing::Values(EscapeCase{"soldier moved from C3 to D4", R"("soldier moved from C3 to D4")"},
                    EscapeCase{"say \"hi\" \\ now / then", R"("say \"hi\" \\ now / then")"},
                    EscapeCase{"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
                    EscapeCase{std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
                    EscapeCase{std::string("nul\0end", 7), R"("nul\u0000end")"},
                    EscapeCase{"caf\xc3\xa9 \xe2\x82\xac", R"("caf\u00e9 \u20ac")"},
                    EscapeCase{"\xef\xbf\xbf", R"("\uffff")"},
                    EscapeCase{"\xf0\x9f\x98\x80!", R"("\ud83d\ude00!")"},
                    EscapeCase{"\xf4\x8f\xbf\xbf", R"("\udbff\udfff")"}));

TEST(JsonText, KeysAreEscapedLikeValues) {
    EXPECT_EQ(to_json_text(Json::object({{"\xc3\xa9\"", 1}})), R"({"\u00e9\"": 1})");
}

TEST(JsonText, TextThatIsNotUtf8IsRefused) {
    // Invalid bytes are refused both on their own and after valid text, so a bad string fails as a
    // whole.
    for (std::string bad :
         {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "ok\x80"})
        EXPECT_THROW(to_json_text(Json::array({bad})), BadUtf8) << testing::PrintToString(bad);
}

}  // namespace
}  // namespace vorlan
