/*
 * Tests SoundSlots over the fake pack. play returns the lowest free slot, and when all six are
 * busy it stops slot 0 and reuses it. Errors from the pack and from decoding reach the caller and
 * take no slot. A name that is not UTF-8 is refused before slot 0 is stopped or the pack is asked.
 */
#include "ui/platform/sound_slots.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/speech/disk_audio.hpp"
#include "tests/support/speech/poll.hpp"
#include "tests/ui/platform/test_sounds.hpp"

namespace vorlan::platform {
namespace {

using test::AssetMissing;
using test::eventually;

class SoundSlotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::use_dummy_audio();
        audio.emplace();
        slots.emplace(pack.source());
    }
    // The slots go before the AudioOutput, the reverse of the order SetUp made them in.
    void TearDown() override {
        slots.reset();
        audio.reset();
    }

    // long.ogg lasts 6 s, so all six slots stay busy for the whole test; each call must land in
    // the next slot, 0 then 1 and on up to 5.
    void fill_all_slots() {
        for (int slot = 0; slot < SoundSlots::slot_count; ++slot)
            ASSERT_EQ(slots->play("long.ogg"), slot);
    }
    std::vector<bool> playing() const {
        std::vector<bool> result;
        for (int slot = 0; slot < SoundSlots::slot_count; ++slot)
            result.push_back(slots->is_playing(slot));
        return result;
    }

    test::FakePack pack;
    std::optional<AudioOutput> audio;
    std::optional<SoundSlots> slots;
};

TEST_F(SoundSlotsTest, SeventhSoundWhileSixPlayCutsOffSlotZeroOnly) {
    fill_all_slots();
    EXPECT_EQ(slots->play("long.ogg"), 0);
    EXPECT_EQ(playing(), std::vector<bool>(6, true));
}

TEST_F(SoundSlotsTest, FinishedSoundFreesItsSlotForTheNext) {
    EXPECT_EQ(slots->play("short.ogg"), 0);
    ASSERT_TRUE(eventually([&] { return !slots->is_playing(0); }));
    EXPECT_EQ(slots->play("long.ogg"), 0);

    EXPECT_EQ(slots->play("short.ogg"), 1);
    EXPECT_EQ(slots->play("long.ogg"), 2);
    ASSERT_TRUE(eventually([&] { return !slots->is_playing(1); }));
    EXPECT_EQ(slots->play("long.ogg"), 1);  // the lowest free slot, though 0 and 2 play on
}

TEST_F(SoundSlotsTest, MissingSoundRaisesThePacksErrorAndTakesNoSlot) {
    try {
        slots->play("nope.ogg");
        FAIL() << "no error";
    } catch (const AssetMissing& error) {
        EXPECT_STREQ(error.what(), "Asset not found: sounds/nope.ogg");
    }
    EXPECT_FALSE(slots->is_playing(0));
    EXPECT_EQ(slots->play("long.ogg"), 0);
}

// With every slot busy, slot 0 is stopped before the asset is fetched, so a missing asset leaves
// slot 0 stopped; it stays free for the next play even after a decoding error.
TEST_F(SoundSlotsTest, FailedSoundWhileSixPlayLeavesSlotZeroStoppedAndFree) {
    fill_all_slots();
    EXPECT_THROW(slots->play("nope.ogg"), AssetMissing);
    EXPECT_EQ(playing(), (std::vector<bool>{false, true, true, true, true, true}));

    EXPECT_THROW(slots->play("broken.ogg"), AudioError);
    EXPECT_EQ(slots->play("long.ogg"), 0);
}

// broken.ogg is 64 bytes that are no OGG file, so the failure comes from decoding, not from the
// pack.
TEST_F(SoundSlotsTest, UndecodableSoundRaisesAudioErrorAndKeepsTheSlot) {
    EXPECT_THROW(slots->play("broken.ogg"), AudioError);
    EXPECT_EQ(playing(), std::vector<bool>(6, false));
    EXPECT_EQ(slots->play("short.ogg"), 0);
}

TEST_F(SoundSlotsTest, NameGivenAsUtf8BytesNamesTheSameAsset) {
    const std::string text = "\xc3\xbc.ogg";  // "ü.ogg"
    const std::vector<char> bytes(text.begin(), text.end());
    // The view is over a buffer with no terminating null, so only its size marks where the name
    // ends.
    slots->play(std::string_view(bytes.data(), bytes.size()));
    EXPECT_EQ(pack.asked(), std::vector<std::string>{"sounds/\xc3\xbc.ogg"});
}

// All slots are full, so a bad name accepted by mistake would stop slot 0; the pack still holding
// six requests shows that none of the four names reached it.
TEST_F(SoundSlotsTest, NameThatIsNotUtf8IsRefusedBeforeAnythingHappens) {
    fill_all_slots();
    for (const std::string name : {"\xff.ogg", "\xc3.ogg", "\xed\xa0\x80.ogg", "\xc0\xaf.ogg"})
        EXPECT_THROW(slots->play(name), std::invalid_argument) << name;
    EXPECT_EQ(playing(), std::vector<bool>(6, true));  // slot 0 was not stopped
    EXPECT_EQ(pack.asked().size(), 6u);
}

// The two threads call play 80 times in all, and only the range of each returned slot is checked.
TEST_F(SoundSlotsTest, TwoThreadsPlayingAtOnceEachGetAValidSlot) {
    auto play_many = [&](const char* sound) {
        for (int i = 0; i < 40; ++i) {
            const int slot = slots->play(sound);
            EXPECT_TRUE(slot >= 0 && slot < SoundSlots::slot_count);
        }
    };
    std::thread other(play_many, "short.ogg");
    play_many("long.ogg");
    other.join();
}

}  // namespace
}  // namespace vorlan::platform
