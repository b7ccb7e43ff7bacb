/*
 * Finds a free slot under one mutex, taking slot 0 when all are busy, and stores the new stream
 * there, which releases the old one. Decoded samples are cached by the address of the pack's
 * shared bytes and dropped once the pack no longer holds them.
 */
#include "ui/platform/sound_slots.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "base/utf8.hpp"

namespace vorlan::platform {

SoundSlots::SoundSlots(AssetSource assets) : assets_(std::move(assets)) {}

int SoundSlots::play(std::string_view sound) {
    if (!is_valid_utf8(sound)) throw std::invalid_argument("Sound name is not valid UTF-8.");
    const std::string path = "sounds/" + std::string(sound);

    std::lock_guard lock(mutex_);
    int slot = first_free_slot();
    if (slot < 0) {
        slot = 0;
        // Stopping first lets the new play start in slot 0; the old stream stays until it is
        // replaced.
        handles_[0]->stop();
    }
    SoundStream stream = load_ogg(path);
    stream.play(slot);
    // Move-assignment stops and releases the stream that held the slot.
    handles_[slot] = std::move(stream);
    return slot;
}

SoundStream SoundSlots::load_ogg(std::string_view path) {
    const AssetBytes bytes = assets_(path);
    if (!bytes) throw AudioError("No bytes for sound: " + std::string(path));
    return SoundStream(decoded(bytes));
}

bool SoundSlots::is_playing(int slot) const {
    std::lock_guard lock(mutex_);
    return handles_.at(slot) && handles_[slot]->is_playing();
}

int SoundSlots::first_free_slot() const {
    for (int slot = 0; slot < slot_count; ++slot)
        if (!handles_[slot] || !handles_[slot]->is_playing()) return slot;
    return -1;
}

DecodedSound SoundSlots::decoded(const AssetBytes& bytes) {
    if (auto found = decoded_.find(bytes.get()); found != decoded_.end())
        return found->second.sound;
    // Bytes that only this map still holds were dropped by the pack: their samples go too.
    std::erase_if(decoded_, [](const auto& entry) { return entry.second.bytes.use_count() == 1; });
    DecodedSound sound = decode_ogg(*bytes);
    decoded_.emplace(bytes.get(), Decoded{bytes, sound});
    return sound;
}

}  // namespace vorlan::platform
