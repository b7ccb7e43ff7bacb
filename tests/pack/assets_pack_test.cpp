// The asset pack that the build writes beside the game: every sound, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pack/secure_pack.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "vorlan/settings.hpp"

namespace vorlan::pack {
namespace {

// The sounds that the pack must hold. Their count is compared with the .ogg files in SOUND_DIR, so
// a committed sound missing from this list fails the test.
const char* const SOUNDS[] = {"tap.ogg",  "promotion.ogg", "capture.ogg", "capture2.ogg", "win.ogg",
                              "lose.ogg", "typing.ogg",    "chat.ogg",    "leave.ogg"};

TEST(AssetsPack, HoldsEveryCommittedSoundAsAnOggVorbisFile) {
    const auto pack = SecurePack::open(ASSETS_PACK_PATH, std::string(settings::pack_password));
    std::size_t committed = 0;
    for (const auto& item : std::filesystem::directory_iterator(SOUND_DIR)) {
        if (item.path().extension() == ".ogg") ++committed;
    }
    EXPECT_EQ(committed, std::size(SOUNDS));
    for (const std::string name : SOUNDS) {
        const Bytes source = test::read_file(std::filesystem::path(SOUND_DIR) / name);
        // Each sound is stored under "sounds/" plus its file name, and its bytes must equal the
        // source file's.
        EXPECT_EQ(*pack->load("sounds/" + name), source) << name;
        // The start of an Ogg Vorbis file must hold the "OggS" capture pattern and, within its
        // first page, the Vorbis identification packet's marker.
        const std::string start(source.begin(), source.begin() + 36);
        EXPECT_TRUE(start.starts_with("OggS")) << name;
        EXPECT_NE(start.find("\x01vorbis"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace vorlan::pack
