// A pack whose tap sound is damaged, on the built game: that sound fails each time, every
// other sound plays, and the game goes on as with a whole pack.
#include <gtest/gtest.h>

#include <thread>

#include "pack/secure_pack.hpp"
#include "tests/e2e/game_steps.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/speech/disk_audio.hpp"
#include "vorlan/settings.hpp"

namespace vorlan::e2e {
namespace {

// A copy of the built pack with one byte changed in the middle of the asset's sealed blob.
std::filesystem::path pack_with_damaged(const std::string& asset, const test::TempDir& folder) {
    const std::filesystem::path copy = folder.path() / "damaged.dat";
    std::filesystem::copy_file(built_pack(), copy);
    const auto pack = pack::SecurePack::open(copy, settings::pack_password);
    const auto salt = pack::test::PackFile::read(copy).salt;
    const std::string token = pack::SecurePack::name_token(
        asset, pack::SecurePack::derive_keys(settings::pack_password, salt).index_key);
    const pack::PackEntry entry = pack->entries().at(token);
    pack::Bytes bytes = pack::test::read_file(copy);
    bytes.at(static_cast<std::size_t>(entry.offset + entry.size / 2)) ^= 1;
    pack::test::write_file(copy, bytes);
    return copy;
}

TEST(DamagedPack, TheDamagedSoundFailsAndTheGameGoesOn) {
    test::TempDir folder("vorlan-damaged");
    test::DiskAudio audio;
    GameProcess game({.pack = pack_with_damaged("sounds/tap.ogg", folder), .audio_driver = "disk"});
    ASSERT_NO_THROW(start_english_as_white(game));

    // The player's move and the computer's reply each end with the tap.
    const Spoken move = hear(game, {"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"}, 10);
    ASSERT_EQ(move.size(), 10u);
    EXPECT_EQ(Spoken(move.end() - 3, move.end()),
              (Spoken{"soldier moved from C3 to D4", "Opponent moves soldier from F6 to E5.",
                      "It is your turn."}));
    std::this_thread::sleep_for(500ms);  // the output of a sound played would be written by now
    EXPECT_FALSE(audio.heard_sound());

    // The man that came to E5 must be taken: a capture sound each side.
    EXPECT_EQ(hear(game, {"m", "Up", "Right", "Up", "Right"}, 5).at(0),
              "white soldier selected for capture.");
    const Spoken capture = hear(game, {"m"}, 4);
    ASSERT_EQ(capture.size(), 4u);
    EXPECT_EQ(capture[0], "white captures soldier at E5 by moving D4 to F6");
    EXPECT_EQ(capture[3], "It is your turn.");
    EXPECT_TRUE(audio.wait_for_sound(5s));

    EXPECT_EQ(close_game(game), 0) << game.output();
}

}  // namespace
}  // namespace vorlan::e2e
