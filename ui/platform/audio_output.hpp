// The audio output device: SDL2 with SDL2_mixer, six mixer channels, one per sound slot.
#pragma once

#include <stdexcept>

namespace vorlan::platform {

// A failure of the audio library: the device cannot be opened, or a sound cannot be
// decoded or started. Carries the library's own explanation.
struct AudioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The default output device, opened at 44,100 Hz for as long as the object lives. The mixer
// is global to the process, so only one may be open at a time. Tests choose the device with
// SDL_AUDIODRIVER (dummy, or disk with SDL_DISKAUDIOFILE).
class AudioOutput {
  public:
    static constexpr int channel_count = 6;
    static constexpr int frequency = 44100;

    // Throws AudioError when no device can be opened.
    AudioOutput();
    ~AudioOutput();

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
};

}  // namespace vorlan::platform
