// Fuzz target of the screen reader's settings: any bytes give a voice, whose names could go
// on a speech-dispatcher command line as they are and whose values are in its ranges.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/platform/screen_reader_voice.hpp"

using namespace vorlan::platform;

namespace {

bool on_one_command_line(const std::string& name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

bool in_range(const std::optional<int>& value) {
    return !value || (*value >= -100 && *value <= 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const OrcaVoice orca =
        orca_voice_from_settings(std::string_view(reinterpret_cast<const char*>(data), size));
    const SpeechVoice voice = speech_voice(orca, "en");
    for (const std::string* name : {&voice.output_module, &voice.language, &voice.voice_name})
        if (!on_one_command_line(*name)) std::abort();
    if (!in_range(voice.rate) || !in_range(voice.pitch) || !in_range(voice.volume)) std::abort();
    return 0;
}
