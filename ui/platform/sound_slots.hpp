// The six sound slots and `play`: each named sound from the asset pack is played once in
// the lowest slot that is free, or in slot 0 when all six are busy.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/platform/audio_output.hpp"
#include "ui/platform/sound_stream.hpp"

namespace vorlan::platform {

// An asset's bytes as the asset pack hands them out: shared and never changed afterwards.
using AssetBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
// Loads an asset by logical name (the pack's `load`); its errors reach the caller of `play`.
using AssetSource = std::function<AssetBytes(std::string_view logical_name)>;

// Safe to use from several threads at once. Needs an open AudioOutput for its whole life.
class SoundSlots {
  public:
    static constexpr int slot_count = AudioOutput::channel_count;

    explicit SoundSlots(AssetSource assets);

    // Plays "sounds/" + `sound` (UTF-8) once and returns the slot it took. Throws
    // std::invalid_argument for a name that is not UTF-8, and whatever the asset source or
    // the audio library throws; the chosen slot then keeps what it held (when all six were
    // busy, slot 0's sound has been stopped).
    int play(std::string_view sound);

    // Whether the sound in `slot` is playing (false for an empty slot).
    bool is_playing(int slot) const;

  private:
    int first_free_slot() const;
    // A new stream over the asset `path`, not yet playing.
    SoundStream load_ogg(std::string_view path);
    DecodedSound decoded(const AssetBytes& bytes);

    struct Decoded {
        AssetBytes bytes;
        DecodedSound sound;
    };

    AssetSource assets_;
    mutable std::mutex mutex_;
    std::array<std::optional<SoundStream>, slot_count> handles_;
    // Decoding an OGG takes milliseconds; the pack hands out the same bytes object for a
    // cached asset, so its decoded samples are kept beside it.
    std::map<const void*, Decoded> decoded_;
};

}  // namespace vorlan::platform
