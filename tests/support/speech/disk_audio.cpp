#include "tests/support/speech/disk_audio.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace vorlan::fixture {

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
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return byte != 0; });
}

bool DiskAudio::wait_for_sound(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!heard_sound()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace vorlan::fixture
