/*
 * Selects SDL's audio driver by setting SDL_AUDIODRIVER, overwriting any earlier value. DiskAudio
 * also names its output file in a temporary folder it owns. It detects a played sound by reading
 * that whole file, and wait_for_sound repeats that check until it succeeds or times out.
 */
#include "tests/support/speech/disk_audio.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/speech/poll.hpp"

namespace vorlan::test {

void use_dummy_audio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

void use_missing_audio() { setenv("SDL_AUDIODRIVER", "vorlan-no-such-driver", 1); }

DiskAudio::DiskAudio() : dir_("vorlan-audio"), file_(dir_.path() / "output.raw") {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
}

// The output is signed 16-bit samples, whose silence is zero.
bool DiskAudio::heard_sound() const {
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file not yet created or still empty gives no bytes, so it reads as silence.
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return byte != 0; });
}

bool DiskAudio::wait_for_sound(std::chrono::milliseconds timeout) const {
    return eventually([this] { return heard_sound(); }, timeout);
}

}  // namespace vorlan::test
