// The entry table as read from a header: conversion of offsets and sizes, and bad entries.
#include "pack/header.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "pack/errors.hpp"
#include "tests/pack/pack_test_support.hpp"

namespace vorlan::pack {
namespace {

EntryTable parse(const std::string& header) { return parse_header(test::text_bytes(header)); }

std::string with_offset(const std::string& offset_json) {
    return "{\"entries\":{\"tok\":{\"offset\":" + offset_json + ",\"size\":1}}}";
}

struct Conversion {
    std::string json;
    std::int64_t expected;
    friend void PrintTo(const Conversion& c, std::ostream* os) { *os << c.json; }
};

class HeaderInteger : public testing::TestWithParam<Conversion> {};

TEST_P(HeaderInteger, Converts) {
    EXPECT_EQ(parse(with_offset(GetParam().json)).at("tok").offset, GetParam().expected);
}

constexpr auto int64_max = std::numeric_limits<std::int64_t>::max();
constexpr auto int64_min = std::numeric_limits<std::int64_t>::min();

INSTANTIATE_TEST_SUITE_P(Values, HeaderInteger,
                         testing::Values(Conversion{"144", 144}, Conversion{"-3", -3},
                                         Conversion{"144.9", 144}, Conversion{"-2.7", -2},
                                         Conversion{"1e3", 1000}, Conversion{"true", 1},
                                         Conversion{"false", 0}, Conversion{"\"144\"", 144},
                                         Conversion{"\" \\t+17 \\n\"", 17},
                                         Conversion{"\"-5\"", -5}, Conversion{"\"007\"", 7},
                                         Conversion{"9223372036854775807", int64_max},
                                         Conversion{"\"-9223372036854775808\"", int64_min}));

class HeaderIntegerRefused : public testing::TestWithParam<std::string> {};

TEST_P(HeaderIntegerRefused, NamesTheEntry) {
    try {
        parse(with_offset(GetParam()));
        FAIL() << "converted";
    } catch (const InvalidPackError& error) {
        EXPECT_STREQ(error.what(), "Invalid entry for token 'tok'");
        EXPECT_THROW(std::rethrow_if_nested(error), std::exception);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, HeaderIntegerRefused,
                         testing::Values("null", "{}", "[1]", "\"abc\"", "\"\"", "\"  \"",
                                         "\"1.5\"", "\"1_000\"", "\"+-1\"", "\"0x10\"",
                                         "\"\\u0661\"", "\"9223372036854775808\"",
                                         "9223372036854775808", "1e19", "-1e300",
                                         // JSON numbers that no double holds
                                         "1e400", "-1E+400", "0.5e99999",
                                         "1" + std::string(400, '0')));

TEST(Header, FirstBadEntryInDocumentOrderIsReported) {
    const std::string header =
        "{\"entries\":{\"ok\":{\"offset\":1,\"size\":1},\"zz\":[],\"aa\":{\"offset\":1}}}";
    EXPECT_THROW(
        {
            try {
                parse(header);
            } catch (const InvalidPackError& error) {
                EXPECT_STREQ(error.what(), "Invalid entry for token 'zz'");
                throw;
            }
        },
        InvalidPackError);
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Objects `depth` deep around a number.
std::string nested_objects(int depth) {
    return repeated("{\"a\":", depth) + "1" + repeated("}", depth);
}
std::string nested_arrays(int depth) { return repeated("[", depth) + repeated("]", depth); }

// Refused as text that is not JSON, however the nesting is laid out, without the stack
// overflowing in the copies and destructors of the parsed value.
TEST(Header, NestingBeyondTheBoundIsNotJson) {
    const std::string refused[] = {
        // Growing the outer object copies the deep member before it.
        "{\"x\":" + nested_objects(100'000) + ",\"entries\":{},\"version\":1}",
        "{\"entries\":{\"tok\":{\"offset\":1,\"size\":1,\"x\":" + nested_arrays(100'000) + "}}}",
        nested_arrays(100'000),
        // One level past the bound of sixteen.
        "{\"entries\":{},\"x\":" + nested_arrays(16) + "}",
    };
    for (const std::string& header : refused) {
        try {
            parse(header);
            ADD_FAILURE() << "parsed " << header.substr(0, 40);
        } catch (const InvalidPackError& error) {
            EXPECT_STREQ(error.what(), "Invalid header JSON.");
            EXPECT_THROW(std::rethrow_if_nested(error), std::exception);
        }
    }
    // Members that the reader ignores may nest within the bound.
    EXPECT_EQ(
        parse("{\"entries\":{\"tok\":{\"offset\":2,\"size\":3}},\"x\":" + nested_arrays(15) + "}"),
        (EntryTable{{"tok", PackEntry{2, 3}}}));
}

// A header holds at most 1,000,000 values, read before the pack is authenticated: past
// them it is refused as text that is not JSON, before the rest is built.
TEST(Header, ValuesBeyondTheBoundAreNotJson) {
    // Six values around the array: the document, "entries", "tok", its offset and size, "x".
    const auto with_array = [](int values, const std::string& first = "0") {
        return "{\"entries\":{\"tok\":{\"offset\":2,\"size\":3}},\"x\":[" + first +
               repeated(",0", values - 1) + "]}";
    };
    EXPECT_EQ(parse(with_array(1'000'000 - 6)), (EntryTable{{"tok", PackEntry{2, 3}}}));
    for (const std::string& header : {with_array(1'000'000 - 5), with_array(10'000'000),
                                      // A number beyond a double has the text read twice.
                                      with_array(1'000'000 - 5, "1e400")}) {
        try {
            parse(header);
            ADD_FAILURE() << "parsed " << header.size() << " bytes";
        } catch (const InvalidPackError& error) {
            EXPECT_STREQ(error.what(), "Invalid header JSON.");
            EXPECT_THROW(std::rethrow_if_nested(error), std::invalid_argument);
        }
    }
}

// Numbers beyond a double are values like any other: they do not convert where an integer
// is read, and are ignored where nothing is read. The text around them is read as it stands.
TEST(Header, NumbersBeyondADoubleAreValues) {
    EXPECT_EQ(parse("{\"entries\":{\"tok\":{\"offset\":1,\"size\":2,\"x\":[1e400,-1e400]}},"
                    "\"version\":1e999}"),
              (EntryTable{{"tok", PackEntry{1, 2}}}));
    const std::pair<std::string, std::string> refused[] = {
        // Inside strings nothing is taken for a number.
        {"{\"entries\":{\"1e400\\\"1e400\":{\"offset\":1e400,\"size\":1}}}",
         "Invalid entry for token '1e400\\\"1e400'"},
        {"{\"entries\":1e400}", "Invalid pack entry table."},
        {"1e400", "Invalid header JSON."},
        // Still not JSON: what follows the number, or the number itself.
        {"{\"entries\":{\"tok\":{\"offset\":1e400,\"size\":1}}", "Invalid header JSON."},
        {"{\"entries\":{},\"x\":[1e400 2]}", "Invalid header JSON."},
        {"{\"entries\":{},\"x\":01e400}", "Invalid header JSON."},
        {"{\"entries\":{},\"x\":1e400.5}", "Invalid header JSON."},
        {"{\"entries\":{},\"x\":+1e400}", "Invalid header JSON."},
    };
    for (const auto& [header, message] : refused) {
        try {
            parse(header);
            ADD_FAILURE() << "parsed " << header;
        } catch (const InvalidPackError& error) {
            EXPECT_EQ(error.what(), message) << header;
        }
    }
}

TEST(Header, TokensInMessagesAreEscaped) {
    try {
        parse("{\"entries\":{\"a'\\\"b\\n\":7}}");
        FAIL() << "converted";
    } catch (const InvalidPackError& error) {
        EXPECT_STREQ(error.what(), "Invalid entry for token 'a'\\\"b\\n'");
    }
}

TEST(Header, WriterLayoutIsCompactAndSorted) {
    const EntryTable entries{{"bb", PackEntry{100, 50}}, {"aa", PackEntry{25, 75}}};
    EXPECT_EQ(serialize_header(entries),
              "{\"entries\":{\"aa\":{\"offset\":25,\"size\":75},\"bb\":{\"offset\":100,"
              "\"size\":50}},\"version\":1}");
    EXPECT_EQ(parse(serialize_header(entries)), entries);
}

}  // namespace
}  // namespace vorlan::pack
