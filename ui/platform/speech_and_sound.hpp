// The player's voice as the window uses it: `speak`, `play` and the last text said with
// remembering on. Safe to call from the GUI thread and the computer's thread at once.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ui/platform/audio_output.hpp"
#include "ui/platform/braille_output.hpp"
#include "ui/platform/player_voice.hpp"
#include "ui/platform/sound_slots.hpp"
#include "ui/platform/speech_output.hpp"

namespace vorlan::platform {

class SpeechAndSound final : public PlayerVoice {
  public:
    // Start-up: six empty sound slots, nothing said yet, and the default audio output device
    // opened (AudioError when it cannot be). `assets` is asked for each sound as it is played,
    // so it may reach a pack that is opened after this.
    explicit SpeechAndSound(AssetSource assets, SpeechOptions speech = {});

    // Hands `text` to the speech layer and the braille display and, when `store` is true,
    // makes it the last-said text.
    void speak(std::string_view text, bool interrupt = false, bool store = true) override;
    // SoundSlots::play.
    void play(std::string_view sound) override;
    std::optional<std::string> lastsaid() const override;
    // SpeechOutput::cancel: the game's own speech only. The last-said text stays, and so does
    // the braille display's until the next text, which takes its place.
    void cut_off() override;

    SpeechOutput& speech() { return speech_; }
    BrailleOutput& braille() { return braille_; }

  private:
    AudioOutput audio_;
    SoundSlots sounds_;
    SpeechOutput speech_;
    BrailleOutput braille_;
    mutable std::mutex lastsaid_mutex_;
    std::optional<std::string> lastsaid_;
};

}  // namespace vorlan::platform
