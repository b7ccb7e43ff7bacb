/*
 * Decodes an OGG into a shared Mix_Chunk and plays it on one mixer channel, tracked by a play id
 * from mixer_channels. The id, not SDL_mixer's playing flag, says whether this stream still owns
 * its channel, so stopping a stream does not halt a later play on that channel.
 */
#include "ui/platform/sound_stream.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <string>
#include <utility>

#include "ui/platform/audio_output.hpp"
#include "ui/platform/mixer_channels.hpp"

namespace vorlan::platform {

DecodedSound decode_ogg(std::span<const std::uint8_t> ogg) {
    // SDL_RWFromConstMem takes an int size, so larger spans are refused.
    if (ogg.size() > static_cast<std::size_t>(INT_MAX)) throw AudioError("Sound is too large.");
    SDL_RWops* source = SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size()));
    // Passing 1 makes the mixer close the source, also when decoding fails.
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) throw AudioError(std::string("Cannot decode sound: ") + SDL_GetError());
    return DecodedSound(chunk, &Mix_FreeChunk);
}

SoundStream::SoundStream(DecodedSound sound) : sound_(std::move(sound)) {}

SoundStream::~SoundStream() { stop(); }

SoundStream::SoundStream(SoundStream&& other) noexcept
    : sound_(std::move(other.sound_)),
      channel_(std::exchange(other.channel_, -1)),
      play_id_(std::exchange(other.play_id_, 0)) {}

SoundStream& SoundStream::operator=(SoundStream&& other) noexcept {
    if (this != &other) {
        stop();
        sound_ = std::move(other.sound_);
        channel_ = std::exchange(other.channel_, -1);
        play_id_ = std::exchange(other.play_id_, 0);
    }
    return *this;
}

void SoundStream::play(int channel) {
    if (channel < 0 || channel >= AudioOutput::channel_count)
        throw AudioError("No such audio channel: " + std::to_string(channel));
    stop();
    // The id is recorded before Mix_PlayChannel so the finished callback for this play can clear
    // it; if starting fails, the id is withdrawn.
    const std::uint64_t id = mixer_channels::begin_play(channel);
    if (Mix_PlayChannel(channel, sound_.get(), 0) != channel) {
        mixer_channels::end_play(channel, id);
        throw AudioError(std::string("Cannot start sound: ") + Mix_GetError());
    }
    channel_ = channel;
    play_id_ = id;
}

void SoundStream::stop() {
    if (is_playing()) Mix_HaltChannel(channel_);
}

bool SoundStream::is_playing() const { return mixer_channels::running(channel_, play_id_); }

}  // namespace vorlan::platform
