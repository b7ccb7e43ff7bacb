// Which play each mixer channel is running. SDL_mixer's own is-playing flag is read
// without its lock, so the channel-finished callback (which runs under that lock) keeps
// this record instead, and is-playing is answered from it.
#pragma once

#include <cstdint>

namespace vorlan::platform::mixer_channels {

// Registers and removes the mixer's channel-finished callback; done by AudioOutput.
void install();
void uninstall();

// Marks `channel` as running a new play and returns its id (never 0). The channel must
// be idle: a play still running there is halted first.
std::uint64_t begin_play(int channel);
// Marks the play `id` as not running, if it is still the channel's current play.
void end_play(int channel, std::uint64_t id);
// Whether the play `id` is still running on `channel`.
bool running(int channel, std::uint64_t id);

}  // namespace vorlan::platform::mixer_channels
