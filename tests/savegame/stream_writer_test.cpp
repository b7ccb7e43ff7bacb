/*
 * Tests write_stream byte for byte. The cases are a known 305-byte new English game, the smallest
 * integer encodings and the 32-bit limit, the UTF-8 checks, batches of at most 1,000 list items or
 * dictionary pairs, and the short and long text forms. They also cover memo reuse of short texts
 * and keys, four-byte memo references and frame cutting. Most comparisons go through to_hex so
 * that a mismatch prints readable bytes, and most outputs are also read back with read_stream.
 * Expected streams are built from a body with framed, which adds the header and frame the writer
 * gives.
 */
#include "savegame/stream_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "savegame/errors.hpp"
#include "savegame/little_endian.hpp"
#include "savegame/stream_reader.hpp"
#include "tests/savegame/support.hpp"

namespace vorlan::savegame {
namespace {

using test::framed;
using test::from_hex;
using test::to_hex;

// A new "english" game, player white, white to move: 305 bytes in one frame.
constexpr const char* new_english_game_stream =
    "80 04  95 26 01 00 00 00 00 00 00"
    "5D 94 28  7D 94 28"
    "8C 04 \"size\" 94 4B 08"
    "8C 11 \"men_move_backward\" 94 89"
    "8C 14 \"men_capture_backward\" 94 89"
    "8C 0C \"flying_kings\" 94 89"
    "8C 0B \"max_capture\" 94 89"
    "8C 0E \"promotion_ends\" 94 88"
    "75"
    "5D 94 28"
    "5D 94 28 8C 01 2E 94 8C 01 62 94 68 0A 68 0B 68 0A 68 0B 68 0A 68 0B 65"
    "5D 94 28 68 0B 68 0A 68 0B 68 0A 68 0B 68 0A 68 0B 68 0A 65"
    "5D 94 28 68 0A 68 0B 68 0A 68 0B 68 0A 68 0B 68 0A 68 0B 65"
    "5D 94 28 68 0A 68 0A 68 0A 68 0A 68 0A 68 0A 68 0A 68 0A 65"
    "5D 94 28 68 0A 68 0A 68 0A 68 0A 68 0A 68 0A 68 0A 68 0A 65"
    "5D 94 28 8C 01 77 94 68 0A 68 11 68 0A 68 11 68 0A 68 11 68 0A 65"
    "5D 94 28 68 0A 68 11 68 0A 68 11 68 0A 68 11 68 0A 68 11 65"
    "5D 94 28 68 11 68 0A 68 11 68 0A 68 11 68 0A 68 11 68 0A 65"
    "65"
    "5D 94 28 4B 00 4B 00 65"
    "88  5D 94  88  65  2E";

TEST(StreamWriter, NewEnglishGameIsTheKnown305Bytes) {
    const std::string expected = from_hex(new_english_game_stream);
    // This guards the table itself: 2 header bytes, 9 frame-header bytes and 294 body bytes, which
    // is the frame's length field.
    ASSERT_EQ(expected.size(), 305u);
    EXPECT_EQ(to_hex(write_stream(to_value(test::new_english_game()))), to_hex(expected));
}

struct IntegerCase {
    std::int64_t value;
    const char* body;
};

TEST(StreamWriter, IntegersUseTheSmallestEncodingAndReadBack) {
    // 255 is the largest value in the one-byte form and 65535 the largest in the two-byte form.
    // Larger values and all negatives take the four-byte signed form.
    const IntegerCase cases[] = {
        {0, "4B 00 2E"},
        {-1, "4A FF FF FF FF 2E"},
        {255, "4B FF 2E"},
        {256, "4D 00 01 2E"},
        {65535, "4D FF FF 2E"},
        {65536, "4A 00 00 01 00 2E"},
        {std::numeric_limits<std::int32_t>::max(), "4A FF FF FF 7F 2E"},
        {std::numeric_limits<std::int32_t>::min(), "4A 00 00 00 80 2E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string bytes = write_stream(Value(c.value));
        // framed frames only bodies of 4 bytes or more. For example, "4B 00 2E" has 3 bytes and
        // gets no frame, while the 6-byte body for -1 does.
        EXPECT_EQ(to_hex(bytes), to_hex(framed(from_hex(c.body))));
        EXPECT_EQ(read_stream(bytes), Value(c.value));
    }
}

TEST(StreamWriter, RefusesIntegersBeyond32Bits) {
    for (std::int64_t value : {std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1,
                               std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1,
                               std::numeric_limits<std::int64_t>::max()}) {
        // Values just outside the int32 range throw, even when they are nested in a list.
        EXPECT_THROW(write_stream(List{Value(value)}), StreamError) << value;
    }
}

TEST(StreamWriter, RefusesTextThatIsNotUtf8) {
    // The first text is an invalid byte. The second is a UTF-8 surrogate following a valid text,
    // so checking must reach past the first item.
    EXPECT_THROW(write_stream(Value(std::string("\xFF"))), StreamError);
    EXPECT_THROW(write_stream(List{"ok", std::string("\xED\xA0\x80")}), StreamError);
}

// `count` copies of the integer 7 in batches of at most 1,000.
std::string sevens_body(std::size_t count) {
    // This mirrors the writer: the list and its MEMOIZE, then a MARK, up to 1,000 items and an
    // APPENDS for each batch. It is used only for counts of 1,000 or more, since a list of one
    // item is written with a lone APPEND instead.
    std::string body = from_hex("5D 94");
    for (std::size_t done = 0; done < count; done += 1000) {
        body += from_hex("28");
        for (std::size_t i = done; i < std::min(count, done + 1000); ++i) body += from_hex("4B 07");
        body += from_hex("65");
    }
    return body + from_hex("2E");
}

TEST(StreamWriter, ListsAreWrittenInBatches) {
    // The cases are no items, then one item with APPEND, then two items in a MARK batch.
    EXPECT_EQ(to_hex(write_stream(List{})), to_hex(framed(from_hex("5D 94 2E"))));
    EXPECT_EQ(to_hex(write_stream(List{7})), to_hex(framed(from_hex("5D 94 4B 07 61 2E"))));
    EXPECT_EQ(to_hex(write_stream(List{7, 7})),
              to_hex(framed(from_hex("5D 94 28 4B 07 4B 07 65 2E"))));
    // 1,000 fills one batch, 1,001 adds a batch holding one item, and 2,000 makes exactly two
    // batches.
    for (std::size_t count : {1000u, 1001u, 2000u}) {
        SCOPED_TRACE(count);
        const List list(count, Value(7));
        const std::string bytes = write_stream(list);
        EXPECT_EQ(bytes, framed(sevens_body(count)));
        EXPECT_EQ(read_stream(bytes), Value(list));
    }
}

TEST(StreamWriter, DictionariesKeepTheirOrder) {
    EXPECT_EQ(to_hex(write_stream(Dict{})), to_hex(framed(from_hex("7D 94 2E"))));
    // A single pair is written with SETITEM and no MARK.
    EXPECT_EQ(to_hex(write_stream(Dict{{"b", 1}})),
              to_hex(framed(from_hex("7D 94 8C 01 62 94 4B 01 73 2E"))));
    // Keys stay in insertion order, so "b" comes before "a".
    EXPECT_EQ(to_hex(write_stream(Dict{{"b", 1}, {"a", true}})),
              to_hex(framed(from_hex("7D 94 28 8C 01 62 94 4B 01 8C 01 61 94 88 75 2E"))));
    // After a full batch comes another, empty when nothing is left.
    Dict thousand;
    for (int i = 0; i < 1000; ++i) thousand.push_back({"key " + std::to_string(i), i});
    const std::string bytes = write_stream(thousand);
    // The last 7 bytes are value 999 (0x3E7, little endian E7 03) in the two-byte form, SETITEMS
    // closing the full batch, an empty MARK SETITEMS, and STOP.
    EXPECT_EQ(to_hex(bytes.substr(bytes.size() - 7)), to_hex(from_hex("4D E7 03 75 28 75 2E")));
    EXPECT_EQ(read_stream(bytes), Value(thousand));
}

TEST(StreamWriter, LongTextsUseBinunicode) {
    const std::string longest_short(255, 'x');
    // 255 bytes still fit the one-byte length of the short form.
    EXPECT_EQ(write_stream(Value(longest_short)),
              framed(from_hex("8C FF") + longest_short + from_hex("94 2E")));
    // The length counts bytes rather than letters, so 256 bytes need the long form with a
    // four-byte length.
    const std::string text = "\xC3\xA9" + std::string(254, 'x');  // 255 letters, 256 bytes
    EXPECT_EQ(write_stream(Value(text)),
              framed(from_hex("58 00 01 00 00") + text + from_hex("94 2E")));
}

TEST(StreamWriter, TextAsLongAsAFrameStandsBetweenFrames) {
    const std::string big(70000, 'x');
    // The 70,000-byte text (0x11170) stands outside any frame. It comes between a first frame of 8
    // bytes and a second of 8 bytes that opens with the text's MEMOIZE.
    const std::string expected =
        from_hex("80 04 95 08 00 00 00 00 00 00 00 5D 94 28 8C 02 \"ab\" 94") +
        from_hex("58 70 11 01 00") + big +
        from_hex("95 08 00 00 00 00 00 00 00 94 8C 02 \"cd\" 94 65 2E");
    const std::string bytes = write_stream(List{"ab", big, "cd"});
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(read_stream(bytes), Value(List{"ab", big, "cd"}));
}

TEST(StreamWriter, ShortTextsAndKeysAreWrittenOnceOtherTextsEveryTime) {
    // Memo: 0 the list, 1 ".", 2 "a move", 3 "a move" again, 4 the dictionary, 5 "k".
    const Value value = List{".", "a move", ".", "a move", Dict{{"k", "."}}, Dict{{"k", 1}}};
    // The one-letter "." is referred to by memo 1 and the key "k" by memo 5. "a move" is written
    // in full both times, but it still takes a memo slot.
    EXPECT_EQ(to_hex(write_stream(value)),
              to_hex(framed(from_hex("5D 94 28 8C 01 2E 94 8C 06 \"a move\" 94 68 01"
                                     "8C 06 \"a move\" 94 7D 94 8C 01 \"k\" 94 68 01 73"
                                     "7D 94 68 05 4B 01 73 65 2E"))));
}

TEST(StreamWriter, MemoIndexesAbove255UseLongBinget) {
    List list;
    for (int i = 0; i < 300; ++i) list.emplace_back("text " + std::to_string(i));
    // Two "." texts: the first is written and memoized, and the second becomes a reference.
    list.emplace_back(".");
    list.emplace_back(".");
    const std::string bytes = write_stream(list);
    // The list is 0, the texts 1 to 300, "." 301 = 0x12D.
    EXPECT_EQ(to_hex(bytes.substr(bytes.size() - 11)),
              to_hex(from_hex("8C 01 2E 94 6A 2D 01 00 00 65 2E")));
    EXPECT_EQ(read_stream(bytes), Value(list));
}

TEST(StreamWriter, LargeStreamsAreCutIntoFramesOfAbout64KiB) {
    List list;
    for (int i = 0; i < 20000; ++i) list.emplace_back("move " + std::to_string(i));
    const std::string bytes = write_stream(list);
    // The walk starts after the two header bytes. Each step reads the frame opcode and its 8-byte
    // little-endian length, then skips the frame.
    std::size_t at = 2;
    std::size_t frames = 0;
    while (at < bytes.size()) {
        ASSERT_EQ(static_cast<unsigned char>(bytes[at]), 0x95u) << "frame " << frames;
        const std::uint64_t length = read_little_endian(std::string_view(bytes).substr(at + 1, 8));
        // The last frame holds whatever is left, so only earlier frames must fall from 65,536 to
        // 65,567 bytes.
        if (at + 9 + length < bytes.size()) {
            EXPECT_GE(length, 65536u);
            EXPECT_LT(length, 65536u + 32u);
        }
        at += 9 + length;
        ++frames;
    }
    // Landing exactly on the end shows that every byte after the header lies inside a frame.
    EXPECT_EQ(at, bytes.size());
    EXPECT_GE(frames, 3u);
    EXPECT_EQ(read_stream(bytes), Value(list));
}

}  // namespace
}  // namespace vorlan::savegame
