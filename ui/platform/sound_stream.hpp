// A sound decoded from the complete bytes of an OGG file, and a stream that plays it once
// on one mixer channel.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct Mix_Chunk;

namespace vorlan::platform {

// Decoded samples, shared by every stream that plays them; freed with the last owner.
using DecodedSound = std::shared_ptr<Mix_Chunk>;

// Decodes a whole OGG file held in memory. Throws AudioError when it is not one. The audio
// output must be open (the samples are converted to its format).
DecodedSound decode_ogg(std::span<const std::uint8_t> ogg);

// One play of a decoded sound. Not thread-safe: SoundSlots serialises its use.
class SoundStream {
  public:
    explicit SoundStream(DecodedSound sound);
    // Releasing a stream cuts it off if it still plays.
    ~SoundStream();
    SoundStream(SoundStream&& other) noexcept;
    SoundStream& operator=(SoundStream&& other) noexcept;

    // Starts the sound once, without looping, on `channel` (0 to 5). Throws AudioError.
    void play(int channel);
    void stop();
    // False before play, and once the sound has finished or was stopped.
    bool is_playing() const;

  private:
    DecodedSound sound_;
    int channel_ = -1;
    std::uint64_t play_id_ = 0;
};

}  // namespace vorlan::platform
