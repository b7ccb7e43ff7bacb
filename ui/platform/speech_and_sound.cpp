/*
 * Sends each spoken text to both speech and braille, and keeps the last stored one under its own
 * mutex; sounds go to the slots.
 */
#include "ui/platform/speech_and_sound.hpp"

#include <utility>

namespace vorlan::platform {

SpeechAndSound::SpeechAndSound(AssetSource assets, SpeechOptions speech)
    : sounds_(std::move(assets)), speech_(std::move(speech)) {}

void SpeechAndSound::speak(std::string_view text, bool interrupt, bool store) {
    speech_.say(std::string(text), interrupt);
    braille_.show(std::string(text));
    if (!store) return;
    // The copy is made before locking, so the lock is held only for the move.
    std::string remembered(text);
    std::lock_guard lock(lastsaid_mutex_);
    lastsaid_ = std::move(remembered);
}

void SpeechAndSound::cut_off() {
    speech_.cancel();
    braille_.start_anew();
}

void SpeechAndSound::play(std::string_view sound) { sounds_.play(sound); }

std::optional<std::string> SpeechAndSound::lastsaid() const {
    std::lock_guard lock(lastsaid_mutex_);
    return lastsaid_;
}

}  // namespace vorlan::platform
