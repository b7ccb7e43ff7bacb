// The voice the player chose in their screen reader, Orca, read from its settings file and
// turned into what speech-dispatcher takes, as Orca itself turns it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan::platform {

// Speech-dispatcher's settings for the game's connection. What is not set keeps the server's
// default.
struct SpeechVoice {
    std::optional<int> rate;    // -100 to 100
    std::optional<int> pitch;   // -100 to 100
    std::optional<int> volume;  // -100 to 100
    std::string output_module;  // the synthesizer
    std::string language;       // "en", "en-GB", ...
    std::string voice_name;     // one of the synthesizer's voices
    bool operator==(const SpeechVoice&) const = default;
};

// What Orca's settings say of its default voice, in Orca's own terms.
struct OrcaVoice {
    std::optional<double> rate;   // 0 to 99
    std::optional<double> pitch;  // 0 to 9
    std::optional<double> gain;   // 0 to 9
    std::string synthesizer;      // "" when Orca lets speech-dispatcher choose
    std::string name;
    std::string lang;
    std::string dialect;
};

// A larger settings file is not read: Orca's own is a few tens of kilobytes.
inline constexpr std::size_t max_orca_settings_bytes = std::size_t{1} << 20;

// The default voice of the active profile, the profile's values over those of "general".
// Text that is not JSON, values of the wrong type and names that speech-dispatcher could not
// take as they are count as not given.
OrcaVoice orca_voice_from_settings(std::string_view settings_text);

// $XDG_DATA_HOME/orca/user-settings.conf, with ~/.local/share when XDG_DATA_HOME is unset.
// Empty when neither that nor HOME is set.
std::filesystem::path orca_settings_file();

// orca_voice_from_settings of `file`: nothing when it is missing, unreadable, not a regular
// file or larger than max_orca_settings_bytes.
OrcaVoice read_orca_voice(const std::filesystem::path& file);

// `voice` as Orca hands it to speech-dispatcher, for texts in `texts_language` ("en"): the
// language is always the texts', so a voice of another language keeps its rate, pitch and
// volume and leaves the choice of voice to speech-dispatcher.
SpeechVoice speech_voice(const OrcaVoice& voice, std::string_view texts_language);

}  // namespace vorlan::platform
