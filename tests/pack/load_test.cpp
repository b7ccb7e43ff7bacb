// Loading assets: round trips, the cache, and what a wrong password or damaged pack gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "pack/header.hpp"
#include "pack/secure_pack.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::pack {
namespace {

using test::PASSWORD;

// One pack written for the whole suite; each test works on its own copy.
class Load : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        source_dir = std::make_unique<test::TempDir>();
        test::write_file(*source_dir / "tap", test::sample_bytes(1000, 1));
        test::write_file(*source_dir / "capture", test::sample_bytes(777, 2));
        test::write_file(*source_dir / "empty", Bytes{});
        SecurePack::create(*source_dir / "pack.dat",
                           {{"sounds/tap.ogg", (*source_dir / "tap").string()},
                            {"sounds/capture.ogg", (*source_dir / "capture").string()},
                            {"empty.bin", (*source_dir / "empty").string()}},
                           PASSWORD);
    }
    static void TearDownTestSuite() { source_dir.reset(); }

    // Each test gets a fresh copy in its own directory, so tests that delete, truncate or rewrite
    // the pack leave the suite's original intact for the tests after them.
    void SetUp() override { std::filesystem::copy_file(*source_dir / "pack.dat", pack_path); }

    // Reads back a source file, which is the content the matching asset must load as.
    static Bytes source(const char* name) { return test::read_file(*source_dir / name); }

    static std::unique_ptr<test::TempDir> source_dir;
    test::TempDir dir;
    // Declared after dir, so it is built from an already constructed dir; members initialize in
    // declaration order.
    const std::filesystem::path pack_path = dir / "pack.dat";
};

std::unique_ptr<test::TempDir> Load::source_dir;

// Calls load and returns the message of an Error it throws, or "loaded" if it returns; any other
// exception type propagates and fails the test.
template <typename Error>
std::string load_error(SecurePack& pack, std::string_view name) {
    try {
        pack.load(name);
    } catch (const Error& error) {
        return error.what();
    }
    return "loaded";
}

TEST_F(Load, EveryAssetComesBackInAnySpelling) {
    const auto pack = SecurePack::open(pack_path, PASSWORD);
    EXPECT_EQ(*pack->load("sounds/tap.ogg"), source("tap"));
    // Leading slashes, backslashes and capitals all normalize to the stored name.
    EXPECT_EQ(*pack->load("//Sounds\\Capture.OGG"), source("capture"));
    // The zero-byte asset loads as an empty buffer, not as an error.
    EXPECT_TRUE(pack->load("EMPTY.bin")->empty());
    EXPECT_TRUE(pack->has("\\SOUNDS\\TAP.OGG\\"));
    // A doubled slash inside the name survives normalization, so it names a different, absent
    // asset.
    EXPECT_FALSE(pack->has("sounds//tap.ogg"));
    EXPECT_FALSE(pack->has("sounds/win.ogg"));
}

TEST_F(Load, CacheServesLaterLoadsWithoutTheFile) {
    const auto pack = SecurePack::open(pack_path, PASSWORD);
    const SharedBytes first = pack->load("sounds/tap.ogg");
    // With the file gone, any load that reaches the file throws, so a load that succeeds must come
    // from memory.
    std::filesystem::remove(pack_path);

    EXPECT_EQ(pack->load("SOUNDS\\Tap.ogg"), first);  // the very same bytes, not read again
    // An asset not yet cached still needs the file, so it fails with the file system's error
    // rather than a pack error.
    EXPECT_THROW(pack->load("sounds/capture.ogg"), std::filesystem::filesystem_error);

    // unload normalizes its argument too, so this spelling evicts the tap entry.
    pack->unload("/sounds/TAP.OGG");
    EXPECT_THROW(pack->load("sounds/tap.ogg"), std::filesystem::filesystem_error);
    EXPECT_EQ(*first, source("tap"));  // what was handed out stays as it was

    // Restoring the file lets both assets be read into the cache again.
    std::filesystem::copy_file(*source_dir / "pack.dat", pack_path);
    pack->load("sounds/tap.ogg");
    pack->load("sounds/capture.ogg");
    std::filesystem::remove(pack_path);
    // Unloading a name that is not cached does nothing and leaves capture cached.
    pack->unload("not/cached");
    EXPECT_NO_THROW(pack->load("sounds/capture.ogg"));
    // clear_cache drops every entry, so tap must come from the missing file again.
    pack->clear_cache();
    EXPECT_THROW(pack->load("sounds/tap.ogg"), std::filesystem::filesystem_error);
}

TEST_F(Load, WithoutCacheEveryLoadReadsTheFile) {
    // The third argument false turns the cache off.
    const auto pack = SecurePack::open(pack_path, PASSWORD, false);
    const SharedBytes first = pack->load("sounds/tap.ogg");
    const SharedBytes second = pack->load("sounds/tap.ogg");
    // Comparing SharedBytes compares pointers: two loads give two separate buffers with equal
    // content.
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, *second);
    // unload and clear_cache do not throw when nothing is cached.
    pack->unload("sounds/tap.ogg");
    pack->clear_cache();
    std::filesystem::remove(pack_path);
    EXPECT_THROW(pack->load("sounds/tap.ogg"), std::filesystem::filesystem_error);
}

// The error's message carries the normalized name, not the spelling passed in, and the error type
// is both a std::system_error and a SecurePackError.
TEST_F(Load, UnknownNameShowsTheNormalizedName) {
    const auto pack = SecurePack::open(pack_path, PASSWORD);
    EXPECT_EQ(load_error<AssetNotFoundError>(*pack, "\\Sounds\\NOPE.ogg"),
              "Asset not found: sounds/nope.ogg");
    // A handler for missing files catches it too, as does one for the pack's errors.
    try {
        pack->load("nope");
        // Reached only if load returned, which fails the test.
        FAIL() << "loaded";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_NE(dynamic_cast<const SecurePackError*>(&error), nullptr);
    }
}

TEST_F(Load, WrongPasswordOpensButFindsNothing) {
    // Opening does not check the password: a wrong one derives another index key, so no token
    // matches and every asset looks absent rather than damaged.
    const auto pack = SecurePack::open(pack_path, "wrong password");
    EXPECT_FALSE(pack->has("sounds/tap.ogg"));
    EXPECT_FALSE(pack->has("empty.bin"));
    EXPECT_EQ(load_error<AssetNotFoundError>(*pack, "Sounds/Tap.ogg"),
              "Asset not found: sounds/tap.ogg");
}

// Each name's entry, found through the tokens of the pack's own keys.
std::map<std::string, PackEntry> entries_by_name(const std::filesystem::path& pack_path) {
    // Reads the prefix and header as written, derives keys from the suite password and the pack's
    // own salt, and maps each asset name to its entry through its token.
    const test::PackFile file = test::PackFile::read(pack_path);
    const DerivedKeys keys = SecurePack::derive_keys(PASSWORD, file.salt);
    const EntryTable table = parse_header(test::text_bytes(file.header));
    std::map<std::string, PackEntry> entries;
    for (const char* name : {"sounds/tap.ogg", "sounds/capture.ogg", "empty.bin"}) {
        // at throws if a token is missing, so a pack lacking any of the three names fails here.
        entries[name] = table.at(SecurePack::name_token(name, keys.index_key));
    }
    return entries;
}

TEST_F(Load, DamagedBlobFailsOnlyItsOwnAsset) {
    Bytes bytes = test::read_file(pack_path);
    // Flips the lowest bit of the byte 100 bytes into the tap blob; prefix and header are
    // untouched, so open still succeeds.
    bytes[static_cast<std::size_t>(entries_by_name(pack_path).at("sounds/tap.ogg").offset + 100)] ^=
        1;
    test::write_file(pack_path, bytes);

    const auto pack = SecurePack::open(pack_path, PASSWORD);
    EXPECT_EQ(load_error<InvalidPackError>(*pack, "Sounds/TAP.ogg"),
              "Failed to decrypt asset: sounds/tap.ogg. Wrong password or damaged pack.");
    // Each blob decrypts on its own, so the damage reaches no other asset.
    EXPECT_EQ(*pack->load("sounds/capture.ogg"), source("capture"));
    EXPECT_TRUE(pack->load("empty.bin")->empty());
    EXPECT_THROW(pack->load("sounds/tap.ogg"), InvalidPackError);  // nothing cached for it
}

TEST_F(Load, PackCutInsideItsLastBlobFailsOnlyThatAsset) {
    const auto entries = entries_by_name(pack_path);
    // Picks the entry stored furthest into the file, whichever asset that turns out to be.
    const auto last = std::max_element(entries.begin(), entries.end(), [](auto& a, auto& b) {
        return a.second.offset < b.second.offset;
    });
    // Cuts the file 20 bytes into that blob, so its recorded range runs past the end while every
    // earlier blob stays whole.
    std::filesystem::resize_file(pack_path, static_cast<std::uintmax_t>(last->second.offset + 20));

    const auto pack = SecurePack::open(pack_path, PASSWORD);
    for (const auto& [name, entry] : entries) {
        if (name == last->first) {
            EXPECT_EQ(load_error<InvalidPackError>(*pack, name),
                      "Asset data is truncated for: " + name);
        } else {
            EXPECT_NO_THROW(pack->load(name)) << name;
        }
    }
}

// An entry for the tap asset to write in place of the real table, and the message load must then
// give.
struct BadEntry {
    const char* label;
    std::int64_t offset;  // relative to the tap blob's true offset unless absolute
    std::int64_t size;
    bool absolute;
    std::string message;
    // Lets gtest print a case by its label.
    friend void PrintTo(const BadEntry& e, std::ostream* os) { *os << e.label; }
};

// Runs once per BadEntry value, each time on Load's fresh copy of the pack.
class LoadBadEntry : public Load, public testing::WithParamInterface<BadEntry> {};

TEST_P(LoadBadEntry, IsReportedWhenLoaded) {
    test::PackFile file = test::PackFile::read(pack_path);
    const std::string token = SecurePack::name_token(
        "sounds/tap.ogg", SecurePack::derive_keys(PASSWORD, file.salt).index_key);
    // The real entry gives the offset that relative cases are added to.
    const PackEntry real = parse_header(test::text_bytes(file.header)).at(token);
    const BadEntry& bad = GetParam();
    const std::int64_t offset = bad.absolute ? bad.offset : real.offset + bad.offset;
    // The new table holds only tap's token, with the chosen offset and size.
    const std::string header = "{\"entries\":{\"" + token +
                               "\":{\"offset\":" + std::to_string(offset) +
                               ",\"size\":" + std::to_string(bad.size) + "}}}";
    // Padded with white space to the old length, so the blobs keep their places.
    ASSERT_LE(header.size(), file.header.size());
    file.header = header + std::string(file.header.size() - header.size(), ' ');
    file.write(pack_path);

    // Open still succeeds, because an entry's range is only checked when its asset is loaded.
    const auto pack = SecurePack::open(pack_path, PASSWORD);
    EXPECT_EQ(load_error<InvalidPackError>(*pack, "sounds/tap.ogg"), bad.message);
}

// Message for entries whose range does not lie inside the file.
const std::string truncated = "Asset data is truncated for: sounds/tap.ogg";
// Message for ranges inside the file whose bytes fail to decrypt.
const std::string undecryptable =
    "Failed to decrypt asset: sounds/tap.ogg. Wrong password or damaged pack.";

// A negative size, a negative offset, an offset far past the end, and a size whose sum with the
// offset would overflow int64 are all reported as truncated. Sizes 39 and 1039 at the real offset,
// and 1040 bytes from the file's start, lie inside the file but fail decryption; the cases treat
// 1040 as the stored tap blob, its 1000 sample bytes plus 40 of nonce and tag.
INSTANTIATE_TEST_SUITE_P(
    Entries, LoadBadEntry,
    testing::Values(BadEntry{"NegativeSize", 0, -1, false, truncated},
                    BadEntry{"NegativeOffset", -5, 1040, true, truncated},
                    BadEntry{"PastTheEnd", std::int64_t{1} << 40, 1040, true, truncated},
                    BadEntry{"HugeSize", 0, std::numeric_limits<std::int64_t>::max(), false,
                             truncated},
                    BadEntry{"ShorterThanNonceAndTag", 0, 39, false, undecryptable},
                    BadEntry{"OneByteShort", 0, 1039, false, undecryptable},
                    BadEntry{"WrongBytes", 0, 1040, true, undecryptable}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace vorlan::pack
