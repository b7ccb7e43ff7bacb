// Opening packs: every check of the prefix and header, in order, with its message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "pack/secure_pack.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::pack {
namespace {

using test::PASSWORD;
using namespace std::chrono_literals;

// Magic, version 1, a salt and the header with its length.
Bytes pack_with_header(std::string_view header) {
    test::PackFile file;
    file.prefix_start = {'S', 'P', 'A', 'K', 1};
    // Any fixed salt serves, since no test built on this helper loads an asset.
    file.salt.fill(7);
    file.header = header;
    return file.bytes();
}

// The text's bytes followed by zero_bytes zeros; for example, concat("SPAK\x01", 15) is 20 bytes
// long.
Bytes concat(std::string_view text, std::size_t zero_bytes = 0) {
    Bytes bytes = test::text_bytes(text);
    bytes.resize(bytes.size() + zero_bytes);
    return bytes;
}

// Runs open and returns the message of the error it throws, or "opened".
template <typename Error>
std::string open_error(const std::filesystem::path& path, std::string_view password) {
    // Same pattern as load_error, applied to open.
    try {
        SecurePack::open(path, password);
    } catch (const Error& error) {
        return error.what();
    }
    return "opened";
}

// The file's full content, and the message open must refuse it with.
struct BadFile {
    const char* label;
    Bytes bytes;
    std::string message;
    friend void PrintTo(const BadFile& f, std::ostream* os) { *os << f.label; }
};

class OpenRefuses : public testing::TestWithParam<BadFile> {
  protected:
    test::TempDir dir;
};

TEST_P(OpenRefuses, WithItsMessageBeforeAnyPasswordCheck) {
    test::write_file(dir / "bad.dat", GetParam().bytes);
    // Refused the same way with the real password and with an empty one, so these checks run
    // before the password is looked at.
    EXPECT_EQ(open_error<InvalidPackError>(dir / "bad.dat", PASSWORD), GetParam().message);
    EXPECT_EQ(open_error<InvalidPackError>(dir / "bad.dat", ""), GetParam().message);
}

// The cases point to a 25-byte prefix: 4 of magic, a version byte, 16 of salt and 4 of header
// length. Fewer than 4 bytes or other magic is not a pack, and "SPAK" alone is truncated.
// ShortSalt has 20 bytes where 21 are needed, and ShortLength has 24 where 25 are.
INSTANTIATE_TEST_SUITE_P(
    Prefix, OpenRefuses,
    testing::Values(BadFile{"Empty", {}, "Not a valid SecurePack file."},
                    BadFile{"ThreeBytes", concat("SPA"), "Not a valid SecurePack file."},
                    BadFile{"OtherMagic", concat("SPAX\x01", 40), "Not a valid SecurePack file."},
                    BadFile{"MagicOnly", concat("SPAK"), "Pack file is truncated."},
                    // The version is refused before the salt is read.
                    BadFile{"Version2", concat("SPAK\x02"), "Unsupported pack version: 2"},
                    BadFile{"Version0", concat("SPAK", 60), "Unsupported pack version: 0"},
                    BadFile{"Version255", concat("SPAK\xff", 60), "Unsupported pack version: 255"},
                    BadFile{"ShortSalt", concat("SPAK\x01", 15), "Pack file is truncated."},
                    BadFile{"ShortLength", concat("SPAK\x01", 19), "Pack file is truncated."},
                    BadFile{"HeaderCut",
                            [] {
                                // The length field says 2 header bytes, but only 1 follows.
                                Bytes bytes = pack_with_header("{}");
                                bytes.pop_back();
                                return bytes;
                            }(),
                            "Pack header is truncated."},
                    BadFile{"HugeLength",
                            [] {
                                Bytes bytes = concat("SPAK\x01", 16);
                                // A length of 0xffffffff with only 300 header bytes present is
                                // reported as truncated, so the length is checked against what the
                                // file holds.
                                bytes.insert(bytes.end(), {0xff, 0xff, 0xff, 0xff});
                                bytes.resize(bytes.size() + 300, '{');
                                return bytes;
                            }(),
                            "Pack header is truncated."}),
    [](const auto& info) { return info.param.label; });

struct BadHeader {
    const char* label;
    std::string header;
    std::string message;
    friend void PrintTo(const BadHeader& h, std::ostream* os) { *os << h.label; }
};

class OpenRefusesHeader : public testing::TestWithParam<BadHeader> {
  protected:
    test::TempDir dir;
};

TEST_P(OpenRefusesHeader, AfterTheKeysAreDerived) {
    test::write_file(dir / "bad.dat", pack_with_header(GetParam().header));
    // These headers pass the prefix checks, so each message comes from parsing the header with the
    // real password.
    EXPECT_EQ(open_error<InvalidPackError>(dir / "bad.dat", PASSWORD), GetParam().message);
}

// The header must be a single JSON object in UTF-8, with no byte order mark and limited nesting,
// and entries, when present, must be an object. An entry whose offset is beyond a double's range,
// or whose size is text, is refused with its token in the message.
INSTANTIATE_TEST_SUITE_P(
    Header, OpenRefusesHeader,
    testing::Values(BadHeader{"Empty", "", "Invalid header JSON."},
                    BadHeader{"NotJson", "{\"entries\":{}", "Invalid header JSON."},
                    BadHeader{"NotUtf8", "{\"entries\":{},\"x\":\"\xff\"}", "Invalid header JSON."},
                    BadHeader{"NotAnObject", "[1]", "Invalid header JSON."},
                    BadHeader{"ByteOrderMark", "\xEF\xBB\xBF{}", "Invalid header JSON."},
                    BadHeader{"NullEntries", "{\"entries\":null}", "Invalid pack entry table."},
                    BadHeader{"ArrayEntries", "{\"entries\":[]}", "Invalid pack entry table."},
                    BadHeader{"NestedTooDeep",
                              "{\"x\":" + std::string(100'000, '[') + std::string(100'000, ']') +
                                  ",\"entries\":{}}",
                              "Invalid header JSON."},
                    BadHeader{"OffsetBeyondADouble",
                              "{\"entries\":{\"ab12\":{\"offset\":1e400,\"size\":1}}}",
                              "Invalid entry for token 'ab12'"},
                    BadHeader{"TextSize",
                              "{\"entries\":{\"ab12\":{\"offset\":25,\"size\":\"abc\"}}}",
                              "Invalid entry for token 'ab12'"}),
    [](const auto& info) { return info.param.label; });

class Open : public testing::Test {
  protected:
    test::TempDir dir;
};

TEST_F(Open, EmptyPasswordIsRefusedOnlyAfterAValidPrefix) {
    // The prefix is valid but the header is not JSON, yet the empty password is reported first:
    // the password is checked before the header is parsed.
    test::write_file(dir / "p.dat", pack_with_header("not even JSON"));
    EXPECT_EQ(open_error<std::invalid_argument>(dir / "p.dat", ""),
              "Password must be a non-empty string.");
}

TEST_F(Open, ErrorsCarryTheirCause) {
    // The entry has no size.
    test::write_file(dir / "p.dat", pack_with_header("{\"entries\":{\"t\":{\"offset\":1}}}"));
    try {
        SecurePack::open(dir / "p.dat", PASSWORD);
        FAIL() << "opened";
    } catch (const InvalidPackError& error) {
        EXPECT_STREQ(error.what(), "Invalid entry for token 't'");
        // The InvalidPackError holds the underlying invalid_argument as a nested exception, which
        // rethrow_if_nested throws again.
        EXPECT_THROW(std::rethrow_if_nested(error), std::invalid_argument);
    }
}

TEST_F(Open, MissingFileGivesTheSystemsError) {
    try {
        SecurePack::open(dir / "missing.dat", PASSWORD);
        FAIL() << "opened";
    } catch (const SecurePackError&) {
        FAIL() << "a pack error for a missing pack file";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

// A FIFO does not hold up the opening: as anything but a regular file, it holds no pack.
TEST_F(Open, FifoIsRefusedWithoutWaitingForAWriter) {
    const auto fifo = dir / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open runs on another thread with a 5-second limit, so an open that blocks fails the test
    // instead of hanging it.
    auto opened = std::async(std::launch::async,
                             [&] { return open_error<InvalidPackError>(fifo, PASSWORD); });
    if (opened.wait_for(5s) == std::future_status::timeout) {
        ADD_FAILURE() << "waits for a writer";
        // Opening a writer releases the blocked reader, so the future can finish and the test can
        // end.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        opened.wait();
        ::close(writer);
    }
    EXPECT_EQ(opened.get(), "Not a valid SecurePack file.");
}

TEST_F(Open, HeadersThatOpen) {
    // Rewrites the same file for each header and returns the table it parses to.
    const auto entries_of = [&](const std::string& header) {
        test::write_file(dir / "p.dat", pack_with_header(header));
        return SecurePack::open(dir / "p.dat", PASSWORD)->entries();
    };
    const EntryTable one{{"aa", PackEntry{25, 40}}};
    // Only the version byte counts; other members are ignored.
    EXPECT_EQ(entries_of("{\"entries\":{\"aa\":{\"offset\":25,\"size\":40}},\"version\":2}"), one);
    // Whitespace around the object, extra members, member order and extra keys inside an entry are
    // all accepted.
    EXPECT_EQ(entries_of(" {\"x\":[1,2], \"entries\":{\"aa\":{\"size\":40,\"offset\":25,"
                         "\"more\":null}}}\n"),
              one);
    // Without an entries member, the table is empty.
    EXPECT_TRUE(entries_of("{\"version\":1}").empty());
}

// The keys of a pack can come from elsewhere than its password; the source is asked with
// the pack's own salt, and only once the prefix has passed its checks.
TEST_F(Open, WithKeysFromASource) {
    DerivedKeys keys{};
    keys.enc_key.fill(1);
    keys.index_key.fill(2);
    std::vector<Salt> asked;
    // Records each salt it is asked for and always returns the same keys.
    const KeySource source = [&](const Salt& salt) {
        asked.push_back(salt);
        return keys;
    };
    test::write_file(dir / "a.src", "tap");
    SecurePack::create_with_keys(dir / "p.dat", {{"sounds/tap.ogg", (dir / "a.src").string()}},
                                 source);
    const auto pack = SecurePack::open_with_keys(dir / "p.dat", source);
    EXPECT_EQ(*pack->load("sounds/tap.ogg"), test::text_bytes("tap"));
    // Asked once by create with the new salt and once by open with the salt read back from the
    // file.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_EQ(asked[1], test::PackFile::read(dir / "p.dat").salt);

    test::write_file(dir / "bad.dat", concat("SPAK\x02"));
    // A version-2 file is refused before the source is asked, so the count stays at two.
    EXPECT_THROW(SecurePack::open_with_keys(dir / "bad.dat", source), InvalidPackError);
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
}  // namespace vorlan::pack
