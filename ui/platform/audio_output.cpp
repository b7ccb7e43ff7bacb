#include "ui/platform/audio_output.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <string>

#include "ui/platform/mixer_channels.hpp"

namespace vorlan::platform {
namespace {

// Short enough that a key's sound follows the key at once (about 12 ms at 44,100 Hz).
constexpr int buffer_frames = 512;

std::atomic<bool> device_open{false};

[[noreturn]] void fail(const std::string& what) {
    const std::string reason = SDL_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_open.store(false);
    throw AudioError(what + ": " + reason);
}

}  // namespace

AudioOutput::AudioOutput() {
    if (device_open.exchange(true)) throw AudioError("The audio output is already open.");
    // SDL would otherwise take SIGINT and SIGTERM for its own event queue, which nothing
    // reads: the program could then not be ended by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) fail("Cannot start the audio system");
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) fail("Cannot decode OGG sounds");
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, buffer_frames) != 0)
        fail("Cannot open the audio output device");
    Mix_AllocateChannels(channel_count);
    mixer_channels::install();
}

AudioOutput::~AudioOutput() {
    Mix_HaltChannel(-1);
    mixer_channels::uninstall();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_open.store(false);
}

}  // namespace vorlan::platform
