// SDL audio drivers for tests: the dummy driver, which plays into nothing, and the disk
// driver, which writes the mixed output to a file so a test can see that a sound was played.
#pragma once

#include <chrono>
#include <filesystem>

#include "tests/support/common/temp_dir.hpp"

namespace vorlan::test {

// These set SDL's environment; call them before the audio output is opened and while no
// other thread reads the environment.
void use_dummy_audio();
// A driver name that SDL does not know, so that opening the device fails.
void use_missing_audio();

class DiskAudio {
  public:
    // Selects the disk driver with its output in a fresh temporary folder.
    DiskAudio();

    const std::filesystem::path& file() const { return file_; }
    // Whether the output written so far holds a sample that is not silence.
    bool heard_sound() const;
    // Waits until heard_sound(). False on timeout.
    bool wait_for_sound(std::chrono::milliseconds timeout) const;

  private:
    TempDir dir_;
    std::filesystem::path file_;
};

}  // namespace vorlan::test
