/*
 * Reads Orca's JSON settings with bounded size, depth and value count, and picks the starting
 * profile's default voice, with general's values as fallback. It maps rate, pitch and gain onto
 * speech-dispatcher's -100 to 100 scale. Lookups turn any missing or wrongly typed step into null,
 * so a sparse or odd file gives unset fields rather than errors.
 */
#include "ui/platform/screen_reader_voice.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include "base/unique_fd.hpp"
#include "json_input/bounded_parse.hpp"

namespace vorlan::platform {
namespace {

using Json = nlohmann::ordered_json;

// Orca's settings nest five deep (profiles, a profile, voices, a voice, family); its
// keybindings and pronunciations a little deeper. Both bounds leave room to spare.
constexpr int max_depth = 16;
constexpr std::size_t max_values = 200'000;

const Json* member(const Json* object, const char* key) {
    if (!object || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

// A null at any step stays null: path(general, {"voices", "default"}) is null when general has no
// voices.
const Json* path(const Json* object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) object = member(object, key);
    return object;
}

// The profile's value of `key` where it has one, else general's.
const Json* first_of(const Json* preferred, const Json* fallback, const char* key) {
    // A member the profile has wins whatever its type: a string rate there hides general's number.
    const Json* value = member(preferred, key);
    return value ? value : member(fallback, key);
}

std::optional<double> number(const Json* value) {
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

// Each name goes to speech-dispatcher on a command line of its own, so it must not hold a
// line break or anything else that would end or change that command.
bool is_word(const std::string& text, std::size_t max_length, bool spaces) {
    if (text.empty() || text.size() > max_length) return false;
    return std::all_of(text.begin(), text.end(), [spaces](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.' || (spaces && c == ' ');
    });
}

// A rejected string comes back empty, the same as one that is missing.
std::string word(const Json* value, std::size_t max_length, bool spaces = false) {
    if (!value || !value->is_string()) return {};
    std::string text = value->get<std::string>();
    return is_word(text, max_length, spaces) ? text : std::string{};
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string primary_language(std::string_view tag) {
    // Cuts at the first - or _ and lowercases, so "en-GB" and "EN_us" give "en". A tag without
    // either is taken whole.
    return lower(std::string(tag.substr(0, tag.find_first_of("-_"))));
}

// Orca: int(2 * max(0, min(99, rate)) - 98), and likewise for pitch and gain.
std::optional<int> scaled(std::optional<double> value, double top, double factor, double offset) {
    if (!value) return std::nullopt;
    // The cast truncates toward zero. Rate 50 gives 2*50-98 = 2, rate 10.2 gives -77.6 and so -77,
    // and rate 150 is clamped to 99 and gives 100.
    return static_cast<int>(factor * std::clamp(*value, 0.0, top) + offset);
}

}  // namespace

OrcaVoice orca_voice_from_settings(std::string_view settings_text) {
    Json settings;
    try {
        settings = json_input::parse(settings_text, max_depth, max_values);
    } catch (const std::exception&) {
        // Any error from the parse gives a voice with nothing set.
        return {};
    }
    const Json* general = member(&settings, "general");
    // "default" stands unless startingProfile is a two-element array whose second element is a
    // string naming the profile.
    std::string profile_name = "default";
    if (const Json* starting = member(general, "startingProfile");
        starting && starting->is_array() && starting->size() == 2 && (*starting)[1].is_string())
        profile_name = (*starting)[1].get<std::string>();
    // An unknown profile name leaves profile null, and every value then comes from general.
    const Json* profile = member(member(&settings, "profiles"), profile_name.c_str());

    const Json* profile_voice = path(profile, {"voices", "default"});
    const Json* general_voice = path(general, {"voices", "default"});
    OrcaVoice voice;
    voice.rate = number(first_of(profile_voice, general_voice, "rate"));
    voice.pitch = number(first_of(profile_voice, general_voice, "average-pitch"));
    voice.gain = number(first_of(profile_voice, general_voice, "gain"));
    const Json* family = first_of(profile_voice, general_voice, "family");
    // The name may hold spaces, up to 100 bytes; lang and dialect hold up to 8 bytes, without
    // spaces.
    voice.name = word(member(family, "name"), 100, true);
    voice.lang = word(member(family, "lang"), 8);
    voice.dialect = word(member(family, "dialect"), 8);

    // [label, id]; the id "default" lets speech-dispatcher choose.
    const Json* server = first_of(profile, general, "speechServerInfo");
    if (server && server->is_array() && server->size() == 2) {
        // A rejected id becomes empty, which also leaves the choice to speech-dispatcher.
        std::string id = word(&(*server)[1], 64);
        if (id != "default") voice.synthesizer = std::move(id);
    }
    return voice;
}

std::filesystem::path orca_settings_file() {
    std::filesystem::path data;
    // An empty XDG_DATA_HOME counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    return data / "orca" / "user-settings.conf";
}

OrcaVoice read_orca_voice(const std::filesystem::path& file) {
    if (file.empty()) return {};
    // Not blocking: a named pipe in the file's place must not hold the speech thread.
    const UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    // The size is checked before any read, so a larger file costs no reading.
    if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > max_orca_settings_bytes)
        return {};
    // The buffer is one byte beyond the limit: a file that grew past max_orca_settings_bytes after
    // fstat fills it completely and is caught below.
    std::string text(max_orca_settings_bytes + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t got = read(fd.get(), text.data() + length, text.size() - length);
        // Any read error, EAGAIN and EINTR included, gives a voice with nothing set.
        if (got < 0) return {};
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    if (length > max_orca_settings_bytes) return {};  // it grew since
    text.resize(length);
    return orca_voice_from_settings(text);
}

SpeechVoice speech_voice(const OrcaVoice& voice, std::string_view texts_language) {
    // Pitch 5 gives 20*5-90 = 10, and gain 9 gives 15*9-35 = 100. An unset value stays unset.
    SpeechVoice speech{
        .rate = scaled(voice.rate, 99, 2, -98),
        .pitch = scaled(voice.pitch, 9, 20, -90),
        .volume = scaled(voice.gain, 9, 15, -35),
        .output_module = voice.synthesizer,
        .language = std::string(texts_language),
        .voice_name = {},
    };
    // Texts in "en" with Orca's lang "en" and dialect "GB" give "en-GB" and Orca's voice name.
    // Lang "de" keeps "en" and sets no name.
    if (!voice.lang.empty() && primary_language(voice.lang) == primary_language(texts_language)) {
        speech.language = voice.dialect.empty() ? voice.lang : voice.lang + "-" + voice.dialect;
        speech.voice_name = voice.name;
    }
    return speech;
}

}  // namespace vorlan::platform
