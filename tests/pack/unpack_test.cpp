// Unpacking assets into a folder, and listing a folder as a file list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "pack/secure_pack.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::pack {
namespace {

using test::PASSWORD;

// The pack is built once for the whole suite from four named files and reopened before each test.
// Each test also gets its own empty TempDir for output.
class Unpack : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        source_dir = std::make_unique<test::TempDir>();
        // Each source file on disk is named by its index in files, so only the pack name paired
        // with the path matters.
        const auto add = [](const std::string& name, std::string_view content) {
            const auto path = *source_dir / std::to_string(files.size());
            test::write_file(path, content);
            files.emplace_back(name, path.string());
        };
        add("sounds/tap.ogg", "tap");
        add("sounds/win.ogg", "win");
        // Names that step out of the output folder are stored in the pack on purpose, so unpack's
        // refusal of them can be checked.
        add("a/../../escape.txt", "escape");
        add("notes/../up.txt", "up");
        // All tests share this pack and only read from it.
        SecurePack::create(*source_dir / "p.dat", files, PASSWORD);
    }
    static void TearDownTestSuite() {
        // Clears the static state so nothing from this suite is left behind after it ends.
        source_dir.reset();
        files.clear();
    }

    // A fresh SecurePack for each test, so no test sees state left by another test's unpacking.
    void SetUp() override { pack = SecurePack::open(*source_dir / "p.dat", PASSWORD); }

    static std::unique_ptr<test::TempDir> source_dir;
    static FileList files;
    std::unique_ptr<SecurePack> pack;
    test::TempDir dir;
};

std::unique_ptr<test::TempDir> Unpack::source_dir;
FileList Unpack::files;

TEST_F(Unpack, WritesNamedAssetsCreatingFolders) {
    const auto out = dir / "out" / "deeper";
    // Names with other letter case, a backslash or a leading slash still find the assets. The
    // files land under the lower-case, forward-slash names, and the missing folders deeper and
    // sounds are created.
    pack->unpack(out, {"Sounds\\TAP.ogg", "/sounds/win.ogg"});
    EXPECT_EQ(test::read_file(out / "sounds" / "tap.ogg"), test::text_bytes("tap"));
    EXPECT_EQ(test::read_file(out / "sounds" / "win.ogg"), test::text_bytes("win"));
    // Existing files are replaced by default.
    test::write_file(out / "sounds" / "tap.ogg", std::string_view("changed"));
    pack->unpack(out, {"sounds/tap.ogg"});
    EXPECT_EQ(test::read_file(out / "sounds" / "tap.ogg"), test::text_bytes("tap"));
}

TEST_F(Unpack, ExistingFileStopsWhenNotAllowed) {
    const auto out = dir / "out";
    std::filesystem::create_directories(out / "sounds");
    test::write_file(out / "sounds" / "win.ogg", std::string_view("mine"));
    try {
        // false forbids replacing. tap.ogg comes first in the list, so it is written before
        // win.ogg meets the existing file.
        pack->unpack(out, {"sounds/tap.ogg", "sounds/win.ogg"}, false);
        FAIL() << "unpacked";
    } catch (const FileExistsError& error) {
        // The message carries the full output path of the file that was already there.
        EXPECT_EQ(error.what(), "File already exists: " + (out / "sounds/win.ogg").string());
        EXPECT_EQ(error.code(), std::errc::file_exists);
    }
    EXPECT_EQ(test::read_file(out / "sounds" / "tap.ogg"), test::text_bytes("tap"));
    EXPECT_EQ(test::read_file(out / "sounds" / "win.ogg"), test::text_bytes("mine"));
}

TEST_F(Unpack, NamesLeadingOutsideAreRefusedBeforeWriting) {
    const auto out = dir / "inside" / "out";
    // Each bad name follows a good one, which shows that sounds/tap.ogg is written before the
    // refusal.
    for (const std::string name : {"a/../../escape.txt", "notes/../up.txt"}) {
        EXPECT_THROW(pack->unpack(out, {"sounds/tap.ogg", name}), std::invalid_argument) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(out / "sounds" / "tap.ogg"));  // earlier names stay
    // a/../../escape.txt would land in dir/inside, one level above out. notes/../up.txt would stay
    // inside out, yet it is refused too, and neither folder a nor notes is made.
    EXPECT_FALSE(std::filesystem::exists(dir / "inside" / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(out / "up.txt"));
    EXPECT_FALSE(std::filesystem::exists(out / "a"));
    EXPECT_FALSE(std::filesystem::exists(out / "notes"));
}

TEST_F(Unpack, LoadErrorsEndUnpacking) {
    // sounds/lose.ogg is not in the pack, so unpacking stops there: tap.ogg, listed before it, is
    // written, and win.ogg, listed after, is not.
    EXPECT_THROW(pack->unpack(dir.path(), {"sounds/tap.ogg", "sounds/lose.ogg", "sounds/win.ogg"}),
                 AssetNotFoundError);
    EXPECT_TRUE(std::filesystem::exists(dir / "sounds" / "tap.ogg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "sounds" / "win.ogg"));
}

// build_dict walks root recursively. Each key is the whole path lower-cased, root included, and
// each value is the path as found; the Σ to σ case shows non-ASCII letters are lowered too.
TEST(BuildDict, ListsFilesRecursivelyWithLowerCasedKeys) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "Sounds" / "Deep");
    test::write_file(dir / "Sounds" / "Tap.OGG", std::string_view("tap"));
    test::write_file(dir / "Sounds" / "Deep" / "\u03A3.ogg", std::string_view("sigma"));
    test::write_file(dir / "top.txt", std::string_view("top"));
    const std::string root = dir.path().string();

    FileList listed = SecurePack::build_dict(root);
    // Listing order is not fixed, so both lists are sorted before comparing.
    std::sort(listed.begin(), listed.end());
    const auto lower = [](const std::string& text) {
        std::string result = text;
        std::transform(result.begin(), result.end(), result.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return result;
    };
    FileList expected{{lower(root) + "/sounds/deep/\u03C3.ogg", root + "/Sounds/Deep/\u03A3.ogg"},
                      {lower(root) + "/sounds/tap.ogg", root + "/Sounds/Tap.OGG"},
                      {lower(root) + "/top.txt", root + "/top.txt"}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    // Paths that lower-case alike give one pair, holding whichever was listed later.
    test::write_file(dir / "Top.TXT", std::string_view("other top"));
    listed = SecurePack::build_dict(root);
    EXPECT_EQ(listed.size(), 3u);
    const auto top = std::find_if(listed.begin(), listed.end(), [&](const auto& pair) {
        return pair.first == lower(root) + "/top.txt";
    });
    ASSERT_NE(top, listed.end());
    // Either path is accepted because the order in which the directory is walked decides which one
    // survives.
    EXPECT_TRUE(top->second == root + "/top.txt" || top->second == root + "/Top.TXT");
}

}  // namespace
}  // namespace vorlan::pack
