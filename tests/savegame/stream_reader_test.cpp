/*
 * Tests read_stream on hand-written hex streams and on write_stream output. The cases cover round
 * trips, memo references and frames at any point, bytes after STOP, repeated dictionary keys, and
 * nesting three containers deep. A refusal table lists streams that must throw StreamError: a
 * wrong protocol, unsupported opcodes, truncation, bad UTF-8, memo and stack misuse, and a fourth
 * level of nesting. The flood tests build 10 MB streams with test::flood and use refused_at to
 * read the offset from the error message, requiring an early refusal.
 * ReadsWhatTheLimitsLeaveRoomFor checks that the largest inputs a saved game may need still read.
 */
#include "savegame/stream_reader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "savegame/errors.hpp"
#include "savegame/opcodes.hpp"
#include "savegame/stream_writer.hpp"
#include "tests/savegame/support.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::savegame {
namespace {

using test::framed;
using test::from_hex;

// Turns from_hex notation, hex digits with "quoted" literal text, into bytes and reads them.
Value read_hex(std::string_view hex) { return read_stream(from_hex(hex)); }

TEST(StreamReader, ReadsBackWhatTheWriterWrites) {
    // The values cover empty text, multi-byte UTF-8 of several lengths, mixed nesting, unsorted
    // dictionary keys, and 300-byte texts, which are long enough to need the four-byte length
    // form.
    const Value values[] = {
        true,
        false,
        std::string(),
        "\xE2\x99\x9B \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80",
        List{Value(List{Value(List{1, "x"})}), Dict{{"a", List{}}}},
        Dict{{"z", 1}, {"a", false}, {"m", Dict{{"deep", List{-1}}}}},
        List{std::string(300, 'y'), std::string(300, 'y'), "", ""},
    };
    // Equality covers kind as well as content, so a boolean read back as an integer fails.
    for (const Value& value : values) EXPECT_EQ(read_stream(write_stream(value)), value);
}

TEST(StreamReader, ReadsReferencesAndFramesAnywhere) {
    // The text "b" once, then referred to twice; the frame holds only part of the body.
    EXPECT_EQ(
        read_hex(
            "80 04 95 05 00 00 00 00 00 00 00 5D 94 28 8C 01 \"b\" 94 68 01 6A 01 00 00 00 65 2E"),
        Value(List{"b", "b", "b"}));
    // Several frames, one of them empty, and a frame that holds exactly what is left.
    EXPECT_EQ(
        read_hex("80 04 95 00 00 00 00 00 00 00 00 5D 94 95 02 00 00 00 00 00 00 00 88 61 2E"),
        Value(List{true}));
}

// Reading ends at STOP. The trailing bytes include a global, which is refused when read, and they
// are never looked at.
TEST(StreamReader, IgnoresBytesAfterStop) {
    EXPECT_EQ(read_hex("80 04 88 2E FF FF 00 63 \"os\" 0A"), Value(true));
    EXPECT_EQ(read_hex("80 04 88 2E"), Value(true));
}

TEST(StreamReader, RepeatedKeyKeepsItsPlaceAndTheLaterValue) {
    // Trace: memo 0 is the dictionary and 1 is "a". The batch sets a=1 and b=2, then a=3 through
    // the reference to memo 1, and a single SETITEM then sets b=4. Order stays a, b, and the later
    // values win.
    EXPECT_EQ(read_hex("80 04 7D 94 28 8C 01 \"a\" 94 4B 01 8C 01 \"b\" 94 4B 02 68 01 4B 03 75"
                       "8C 01 \"b\" 94 4B 04 73 2E"),
              Value(Dict{{"a", 3}, {"b", 4}}));
}

TEST(StreamReader, NestsThreeDeep) {
    // Three levels is the limit, and the refusals include the same shape four deep.
    EXPECT_EQ(read_hex("80 04 5D 5D 5D 61 61 2E"), Value(List{Value(List{Value(List{})})}));
    EXPECT_EQ(read_hex("80 04 7D 8C 01 \"k\" 5D 5D 61 73 2E"),
              Value(Dict{{"k", List{Value(List{})}}}));
}

struct Refusal {
    const char* what;
    // Bytes in from_hex notation, so an empty string gives an empty stream.
    const char* bytes;
};

TEST(StreamReader, RefusesEverythingElse) {
    // Each entry is a stream that a saved game never needs or that is broken. Its name is printed
    // if the stream reads without error.
    const Refusal refusals[] = {
        {"no bytes", ""},
        {"no PROTO", "88 2E"},
        {"PROTO 3", "80 03 88 2E"},
        {"PROTO 5", "80 05 88 2E"},
        {"PROTO again", "80 04 80 04 88 2E"},
        {"None", "80 04 4E 2E"},
        {"a global", "80 04 63 \"os\" 0A \"system\" 0A 2E"},
        {"a stack global", "80 04 8C 02 \"os\" 94 8C 06 \"system\" 94 93 2E"},
        {"REDUCE", "80 04 5D 5D 52 2E"},
        {"a long integer", "80 04 8A 09 00 00 00 00 00 00 00 00 01 2E"},
        {"a float", "80 04 47 00 00 00 00 00 00 00 00 2E"},
        {"bytes", "80 04 43 01 61 2E"},
        {"a tuple", "80 04 29 2E"},
        {"PUT", "80 04 88 71 00 2E"},
        {"ends before STOP", "80 04 88"},
        {"ends inside an argument", "80 04 4A FF FF"},
        {"ends inside a frame length", "80 04 95 01 00"},
        {"text longer than the bytes", "80 04 8C 05 \"abc\""},
        {"huge text length", "80 04 58 FF FF FF FF \"abc\" 2E"},
        {"frame longer than the bytes", "80 04 95 10 00 00 00 00 00 00 00 88 2E"},
        {"huge frame length", "80 04 95 FF FF FF FF FF FF FF FF 88 2E"},
        {"invalid UTF-8", "80 04 8C 01 FF 2E"},
        {"overlong UTF-8", "80 04 8C 02 C0 AF 2E"},
        {"UTF-8 surrogate", "80 04 8C 03 ED A0 80 2E"},
        {"cut UTF-8", "80 04 8C 01 C3 2E"},
        {"unset memo index", "80 04 8C 01 \"a\" 94 68 01 2E"},
        {"unset long memo index", "80 04 6A 00 00 00 01 2E"},
        {"memo reference to a list", "80 04 5D 94 68 00 2E"},
        {"memo reference to a dictionary", "80 04 7D 94 68 00 2E"},
        {"memo reference to an integer", "80 04 4B 01 94 68 00 2E"},
        {"MEMOIZE on an empty stack", "80 04 94 88 2E"},
        {"MEMOIZE on a mark", "80 04 5D 28 94 65 2E"},
        {"APPEND on an empty stack", "80 04 61 2E"},
        {"APPEND without a list", "80 04 88 88 61 2E"},
        {"APPEND into a dictionary", "80 04 7D 88 61 2E"},
        {"APPEND of a mark", "80 04 5D 28 61 2E"},
        {"APPEND across a mark", "80 04 5D 28 88 61 2E"},
        {"APPENDS without a mark", "80 04 5D 88 65 2E"},
        {"APPENDS with nothing below the mark", "80 04 28 88 65 2E"},
        {"APPENDS into a dictionary", "80 04 7D 28 88 65 2E"},
        {"SETITEM into a list", "80 04 5D 8C 01 \"a\" 88 73 2E"},
        {"SETITEM without a key", "80 04 7D 88 73 2E"},
        {"SETITEM key not a text", "80 04 7D 4B 01 88 73 2E"},
        {"SETITEMS without a mark", "80 04 7D 8C 01 \"a\" 88 75 2E"},
        {"SETITEMS into a list", "80 04 5D 28 8C 01 \"a\" 88 75 2E"},
        {"SETITEMS odd count", "80 04 7D 28 8C 01 \"a\" 75 2E"},
        {"SETITEMS key not a text", "80 04 7D 28 88 88 75 2E"},
        {"four lists deep", "80 04 5D 5D 5D 5D 61 61 61 2E"},
        {"four deep through a dictionary", "80 04 5D 7D 8C 01 \"k\" 5D 5D 61 73 61 2E"},
        {"four deep by APPENDS", "80 04 5D 28 5D 28 5D 28 5D 65 65 65 2E"},
        {"STOP on an empty stack", "80 04 2E"},
        {"STOP with two values", "80 04 88 88 2E"},
        {"STOP with a mark", "80 04 28 88 2E"},
        {"STOP with a mark only", "80 04 28 2E"},
    };
    // Every case must throw StreamError specifically. A different exception or a successful read
    // fails the case.
    for (const auto& r : refusals) {
        EXPECT_THROW(read_hex(r.bytes), StreamError) << r.what;
    }
}

// The byte offset that a refusal names.
std::uint64_t refused_at(const std::string& stream) {
    try {
        read_stream(stream);
    } catch (const StreamError& error) {
        const std::string message = error.what();
        // The last occurrence of the marker is used, and 16 is the marker's length. stoull stops
        // at the first non-digit, so a closing bracket after the number does no harm.
        const auto at = message.rfind("(opcode at byte ");
        if (at != std::string::npos) return std::stoull(message.substr(at + 16));
        // This returns 0 after recording a failure. 0 can never pass the lower bound checked in
        // the flood test, because that bound is at least 2.
        ADD_FAILURE() << "names no byte: " << message;
        return 0;
    }
    // Reaching here means the stream was accepted, which is itself a failure.
    ADD_FAILURE() << "read";
    return 0;
}

struct Flood {
    const char* what;
    // The stream is test::flood(start, unit, 10 MB).
    std::string start;
    // The bytes repeated until the stream reaches 10 MB; only whole units are added.
    std::string unit;
    // Where the refusal must come at the latest.
    std::uint64_t within;
};

// Each of these streams of 10 MB asks for more than a saved game can need, or repeats
// what holds nothing more often than one has it, and is refused at the repeated opcode,
// long before its end.
TEST(StreamReader, RefusesFloodsWhereTheyAskForMore) {
    // 1 MiB of text, which the reference flood memoizes once and then refers to.
    const std::string long_text(1 << 20, 'x');
    // A frame opcode with a zero length, so each one holds nothing.
    const std::string frame = from_hex("95 00 00 00 00 00 00 00 00");
    // Bounds are in bytes from the start of the stream. For example, an EMPTY_LIST flood must be
    // refused before byte 16,384 of 10,485,760, and the long-text flood within 1 KiB past its 1
    // MiB start.
    const Flood floods[] = {
        {"EMPTY_LIST", "", from_hex("5D"), 1 << 14},
        {"EMPTY_DICT", "", from_hex("7D"), 1 << 14},
        {"MARK", "", from_hex("28"), 1 << 14},
        {"BINGET", from_hex("8C 01 \"a\" 94"), from_hex("68 00"), 1 << 15},
        {"texts", "", from_hex("8C 01 \"a\""), 1 << 15},
        {"MARK and a list", "", from_hex("28 5D"), 1 << 15},
        {"MEMOIZE", from_hex("88"), from_hex("94"), 2 << 20},
        {"EMPTY_LIST MEMOIZE APPEND", from_hex("5D"), from_hex("5D 94 61"), 2 << 20},
        {"batches of booleans", from_hex("5D 94"),
         from_hex("28") + std::string(1000, '\x88') + from_hex("65"), 1 << 20},
        {"references to a long text",
         from_hex("5D 94 28 58 00 00 10 00") + long_text + from_hex("94"), from_hex("68 01"),
         (1 << 20) + (1 << 10)},
        {"FRAME", "", frame, 1 << 5},
        {"FRAME after a batch of booleans",
         from_hex("5D 94 28") + std::string(1000, '\x88') + from_hex("65"), frame, 1 << 15},
        {"MARK and an empty APPENDS", from_hex("5D"), from_hex("28 65"), 1 << 4},
        {"MARK and an empty SETITEMS", from_hex("7D"), from_hex("28 75"), 1 << 4},
    };
    for (const Flood& flood : floods) {
        // 10 << 20 is 10,485,760 bytes, and the stream never exceeds that.
        const std::uint64_t at = refused_at(test::flood(flood.start, flood.unit, 10 << 20));
        EXPECT_LT(at, flood.within) << flood.what;
        // The refusal must fall after the two header bytes and the start, so the start itself is
        // read and accepted.
        EXPECT_GE(at, 2 + flood.start.size()) << flood.what;
    }
}

// A batch of 1,000 pairs whose last value is `last`.
Dict full_batch(Value last) {
    // Keys run from 1 to batch_size - 1 and then "last", so the dictionary has exactly batch_size
    // entries. The writer closes one full batch and adds an empty one.
    Dict dict;
    for (int i = 1; i < static_cast<int>(batch_size); ++i) {
        dict.push_back(DictEntry{std::to_string(i), i});
    }
    dict.push_back(DictEntry{"last", std::move(last)});
    return dict;
}

// The most that a saved game can make the reader hold: three nested batches of 1,000 pairs
// on the stack at once (each dictionary followed by an empty batch), texts that fill a
// frame each, and texts that references repeat to more than the file holds. What is read,
// the writer writes in a form that reads again.
TEST(StreamReader, ReadsWhatTheLimitsLeaveRoomFor) {
    // Three such dictionaries nest, so all three are open on the reader's stack at once.
    const Value deepest = full_batch(full_batch(full_batch(0)));
    EXPECT_EQ(read_stream(write_stream(deepest)), deepest);
    // Each text is one byte short of frame_size_target, so each fills a frame, and there are 100
    // of them.
    const Value frame_each = List(100, Value(std::string(frame_size_target - 1, 'x')));
    EXPECT_EQ(read_stream(write_stream(frame_each)), frame_each);

    // The writer never emits references to a long text, so this stream is built by hand. Memo 0 is
    // the list and memo 1 the 1 MiB text, whose four-byte length field matches 1 << 20.
    const std::string text(1 << 20, 'x');
    std::string body = from_hex("5D 94 28 58 00 00 10 00") + text + from_hex("94");
    // Six references plus the text itself make seven entries, about 7 MiB held from about 1 MiB
    // read.
    for (int i = 0; i < 6; ++i) body += from_hex("68 01");
    // framed adds the header and one frame, since the body is longer than 4 bytes.
    const Value repeated = read_stream(framed(body + from_hex("65 2E")));
    EXPECT_EQ(repeated, Value(List(7, Value(text))));
    // Written out, each of the seven is a text of its own.
    EXPECT_EQ(read_stream(write_stream(repeated)), repeated);
}

TEST(StreamReader, ReadsFilesAndRefusesMissingOnes) {
    test::TempDir dir;
    // A zero byte follows STOP and is ignored, as in IgnoresBytesAfterStop.
    test::write_file(dir / "game.vg", from_hex("80 04 88 2E 00"));
    EXPECT_EQ(read_stream_file(dir / "game.vg"), Value(true));
    EXPECT_THROW(read_stream_file(dir / "missing.vg"), FileError);
    // A directory is refused with FileError, just like a missing path.
    EXPECT_THROW(read_stream_file(dir.path()), FileError);
}

}  // namespace
}  // namespace vorlan::savegame
