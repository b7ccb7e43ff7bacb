// Writing packs: the file layout, the header's fixed point, and the writer's failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "pack/secure_pack.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::pack {
namespace {

using test::PackFile;
using test::PASSWORD;

// Each test gets its own temporary directory.
class Create : public testing::Test {
  protected:
    test::TempDir dir;
};

TEST_F(Create, OneAssetOfAThousandBytes) {
    test::write_file(dir / "tap.ogg", test::sample_bytes(1000, 1));
    SecurePack::create(dir / "one.dat", {{"sounds/tap.ogg", (dir / "tap.ogg").string()}}, PASSWORD);

    // The file size is made up as 25 fixed bytes, plus 119 header bytes, plus a 1040-byte blob: 25
    // + 119 + 1040 = 1184.
    EXPECT_EQ(std::filesystem::file_size(dir / "one.dat"), 1184u);
    const PackFile file = PackFile::read(dir / "one.dat");
    EXPECT_EQ(file.prefix_start, (Bytes{'S', 'P', 'A', 'K', 1}));
    EXPECT_EQ(file.header.size(), 119u);
    const auto pack = SecurePack::open(dir / "one.dat", PASSWORD);
    ASSERT_EQ(pack->entries().size(), 1u);
    // The blob starts right after the header (25 + 119 = 144) and holds the 1000 source bytes plus
    // 40 bytes of overhead. An empty source gives a size of exactly 40 in a later test.
    EXPECT_EQ(pack->entries().begin()->second, (PackEntry{144, 1040}));
    // The header writes its offset as text, so its own length decides the offset it holds. The
    // entry is keyed by the pack's token, not by the asset name.
    EXPECT_EQ(file.header, "{\"entries\":{\"" + pack->entries().begin()->first +
                               "\":{\"offset\":144,\"size\":1040}},\"version\":1}");
}

TEST_F(Create, BlobsFollowTheHeaderInTokenOrderAndLoadBack) {
    FileList files;
    for (unsigned i = 0; i < 12; ++i) {
        const auto source = dir / ("asset" + std::to_string(i));
        // Sizes run from 0 to 407 in steps of 37, so one asset is empty.
        test::write_file(source, test::sample_bytes(i * 37, i));
        files.emplace_back("assets/" + std::to_string(i), source.string());
    }
    SecurePack::create(dir / "many.dat", files, PASSWORD);

    const PackFile file = PackFile::read(dir / "many.dat");
    const auto pack = SecurePack::open(dir / "many.dat", PASSWORD);
    // There is no gap or padding: each blob starts where the previous one ends, and the last one
    // ends at the end of the file.
    std::int64_t next = 25 + static_cast<std::int64_t>(file.header.size());
    for (const auto& [token, entry] : pack->entries()) {  // ascending tokens
        EXPECT_EQ(entry.offset, next) << token;
        next += entry.size;
    }
    EXPECT_EQ(next, static_cast<std::int64_t>(std::filesystem::file_size(dir / "many.dat")));
    for (const auto& [name, source] : files) {
        EXPECT_EQ(*pack->load(name), test::read_file(source)) << name;
    }
}

TEST_F(Create, SameSourcesTwiceGiveUnrelatedFilesOfEqualLength) {
    test::write_file(dir / "a", test::sample_bytes(300, 2));
    const FileList files{{"a", (dir / "a").string()}};
    SecurePack::create(dir / "1.dat", files, PASSWORD);
    SecurePack::create(dir / "2.dat", files, PASSWORD);

    const PackFile first = PackFile::read(dir / "1.dat");
    const PackFile second = PackFile::read(dir / "2.dat");
    EXPECT_EQ(first.bytes().size(), second.bytes().size());
    // Salt, token and nonce are fresh on each create, but the lengths do not depend on them.
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.header, second.header);  // other token
    // The first 24 bytes of the body hold the nonce.
    EXPECT_NE(Bytes(first.body.begin(), first.body.begin() + 24),
              Bytes(second.body.begin(), second.body.begin() + 24));  // other nonce
    EXPECT_NE(first.body, second.body);
}

TEST_F(Create, EmptyFileAndNamesThatNormalizeAlike) {
    test::write_file(dir / "empty", Bytes{});
    test::write_file(dir / "first", std::string_view("first"));
    test::write_file(dir / "second", std::string_view("second"));
    // The third name differs from the second only in its separators, leading slash and letter
    // case. Both normalize to one entry, so the pack holds two entries, not three.
    SecurePack::create(dir / "p.dat",
                       {{"empty.bin", (dir / "empty").string()},
                        {"sounds/tap.ogg", (dir / "first").string()},
                        {"\\Sounds\\TAP.ogg", (dir / "second").string()}},
                       PASSWORD);

    const auto pack = SecurePack::open(dir / "p.dat", PASSWORD);
    ASSERT_EQ(pack->entries().size(), 2u);
    EXPECT_TRUE(pack->load("empty.bin")->empty());
    EXPECT_EQ(*pack->load("sounds/tap.ogg"), test::text_bytes("second"));  // the later name wins
    const EntryTable& entries = pack->entries();
    // Only the empty asset's blob has the 40-byte overhead alone. The "first" source, at 5 + 40
    // bytes, was not stored.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.second.size == 40; }),
              1);
}

TEST_F(Create, FailuresWriteNothing) {
    test::write_file(dir / "old.dat", std::string_view("old pack"));
    test::write_file(dir / "a", std::string_view("a"));
    const auto expect_error = [&](const FileList& files, std::string_view password,
                                  const std::string& message) {
        try {
            SecurePack::create(dir / "new.dat", files, password);
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), message);
        }
    };
    // Argument errors come as std::invalid_argument with these exact messages.
    expect_error({}, PASSWORD, "No files were provided.");
    expect_error({}, "", "No files were provided.");  // checked before the password
    expect_error({{"a", (dir / "a").string()}}, "", "Password must be a non-empty string.");
    try {
        // A missing source throws filesystem_error with ENOENT. The existing old.dat keeps its
        // bytes, and new.dat, from the earlier failures, was never created.
        SecurePack::create(dir / "old.dat",
                           {{"a", (dir / "a").string()}, {"b", (dir / "missing").string()}},
                           PASSWORD);
        ADD_FAILURE() << "no error for a missing source";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_EQ(test::read_file(dir / "old.dat"), test::text_bytes("old pack"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.dat"));
    // A target directory that does not exist also fails with filesystem_error.
    EXPECT_THROW(SecurePack::create(dir / "no-such-folder" / "p.dat", {{"a", (dir / "a").string()}},
                                    PASSWORD),
                 std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace vorlan::pack
