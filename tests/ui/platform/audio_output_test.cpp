/*
 * Checks the audio output against sound setups chosen by the test helpers. A device that cannot be
 * opened makes both AudioOutput and SpeechAndSound throw AudioError. A played sound reaches the
 * disk-backed mix. Opening the output leaves SIGINT and SIGTERM at their default handlers.
 */
#include "ui/platform/audio_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/support/speech/disk_audio.hpp"
#include "tests/ui/platform/test_sounds.hpp"
#include "ui/platform/sound_slots.hpp"
#include "ui/platform/speech_and_sound.hpp"

namespace vorlan::platform {
namespace {

using namespace std::chrono_literals;

TEST(AudioOutputTest, DeviceThatCannotBeOpenedIsAnErrorAndLeavesNothingOpen) {
    test::use_missing_audio();
    EXPECT_THROW(AudioOutput{}, AudioError);
    test::FakePack pack;
    EXPECT_THROW(SpeechAndSound(pack.source(),
                                {.socket_path = "/nonexistent", .autospawn = false, .voice = {}}),
                 AudioError);

    test::use_dummy_audio();
    EXPECT_NO_THROW(AudioOutput{});
}

TEST(AudioOutputTest, PlayedSoundReachesTheMixedOutput) {
    test::DiskAudio disk;
    AudioOutput audio;
    test::FakePack pack;
    SoundSlots slots(pack.source());

    // The pause gives any sound that opening the output might make time to reach the disk before
    // silence is checked.
    std::this_thread::sleep_for(100ms);
    ASSERT_FALSE(disk.heard_sound()) << "the output held sound before anything played";
    slots.play("short.ogg");
    EXPECT_TRUE(disk.wait_for_sound(5s));
}

TEST(AudioOutputTest, LeavesTheEndingSignalsToTheProgram) {
    test::use_dummy_audio();
    AudioOutput audio;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        // A null new action makes sigaction only read the current handler.
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

}  // namespace
}  // namespace vorlan::platform
