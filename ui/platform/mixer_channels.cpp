/*
 * Keeps, per mixer channel, the id of the play it runs, or 0 when idle, in atomics shared by the
 * callers' threads and the mixer's finished callback. Ids come from one counter, so an old id does
 * not match a later play.
 */
#include "ui/platform/mixer_channels.hpp"

#include <SDL_mixer.h>

#include <array>
#include <atomic>

#include "ui/platform/audio_output.hpp"

namespace vorlan::platform::mixer_channels {
namespace {

std::array<std::atomic<std::uint64_t>, AudioOutput::channel_count> current_play{};
std::atomic<std::uint64_t> last_play_id{0};

bool valid(int channel) { return channel >= 0 && channel < AudioOutput::channel_count; }

// Runs on the audio thread, or inside Mix_HaltChannel, with the mixer locked: only atomics here.
void on_channel_finished(int channel) {
    if (valid(channel)) current_play[channel].store(0);
}

}  // namespace

void install() {
    for (auto& play : current_play) play.store(0);
    Mix_ChannelFinished(&on_channel_finished);
}

void uninstall() { Mix_ChannelFinished(nullptr); }

std::uint64_t begin_play(int channel) {
    // Halting runs on_channel_finished, which clears the slot before the new id is stored.
    if (current_play[channel].load() != 0) Mix_HaltChannel(channel);
    const std::uint64_t id = ++last_play_id;
    current_play[channel].store(id);
    return id;
}

void end_play(int channel, std::uint64_t id) {
    // The compare-exchange leaves a newer play's id in place.
    current_play[channel].compare_exchange_strong(id, 0);
}

bool running(int channel, std::uint64_t id) {
    return valid(channel) && id != 0 && current_play[channel].load() == id;
}

}  // namespace vorlan::platform::mixer_channels
