#include "ui/platform/screen_reader_voice.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/poll.hpp"
#include "tests/support/speech/speech_server.hpp"
#include "ui/platform/speech_output.hpp"

namespace vorlan::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Orca's settings file with `general_voice` as the default voice of "general" and
// `profile_voice` as that of the default profile; each a JSON object's members.
std::string orca_settings(const std::string& general_voice, const std::string& profile_voice = "",
                          const std::string& server_info = "null") {
    return R"({"general": {"speechServerInfo": )" + server_info + R"(, "voices": {"default": {)" +
           general_voice + R"(}}, "profile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "voices": {"default": {)" +
           profile_voice + R"(}}}}, "pronunciations": {}, "keybindings": {}})";
}

// speech-dispatcher's own defaults, which the server gives a client that sets nothing.
const std::string server_defaults = "0 0 0 en";

struct VoiceCase {
    const char* name;
    std::string settings;  // the file's bytes; "" leaves no file
    std::string heard;     // "RATE PITCH VOLUME LANGUAGE" as the synthesizer is given them
};

// The player's Orca settings, read where Orca keeps them, reach speech-dispatcher as Orca
// itself sets them: read back from what the output module is handed.
TEST(ScreenReaderVoice, OrcaSettingsReachSpeechDispatcherAsOrcaSetsThem) {
    const std::vector<VoiceCase> cases = {
        {"in range", orca_settings(R"("rate": 80, "average-pitch": 7, "gain": 8)"), "62 50 85 en"},
        {"fractions truncated as Orca does",
         orca_settings(R"("rate": 50.7, "average-pitch": 5.5, "gain": 8.5)"), "3 20 92 en"},
        {"above the ranges", orca_settings(R"("rate": 150, "average-pitch": 12, "gain": 1e308)"),
         "100 90 100 en"},
        {"below the ranges", orca_settings(R"("rate": -5, "average-pitch": -1, "gain": -9)"),
         "-98 -90 -35 en"},
        {"the profile over general",
         orca_settings(R"("rate": 10, "average-pitch": 1, "gain": 2)", R"("rate": 80)"),
         "62 -70 -5 en"},
        {"missing keys", orca_settings(R"("established": false)"), server_defaults},
        {"values of the wrong type",
         orca_settings(R"("rate": "80", "average-pitch": true, "gain": null)"), server_defaults},
        {"malformed JSON", R"({"general": {"voices": {"default": {"rate": 80)", server_defaults},
        {"no file", "", server_defaults},
        {"a voice of another language",
         orca_settings(R"("rate": 80, "family": {"name": "Russian", "lang": "ru"})"), "62 0 0 en"},
        {"a synthesizer the server lacks",
         orca_settings(R"("rate": 80)", "", R"(["Speech Dispatcher", "espeak-ng"])"), "62 0 0 en"},
    };
    test::SpeechServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir data("vorlan-orca");
        const fs::path file = data.path() / "orca" / "user-settings.conf";
        if (!c.settings.empty()) {
            fs::create_directories(file.parent_path());
            test::write_file(file, c.settings);
        }
        const std::size_t before = server.voices().size();
        {
            SpeechOutput output(
                {.socket_path = server.socket_path(), .autospawn = false, .voice = [&] {
                     return speech_voice(read_orca_voice(file), "en");
                 }});
            output.say("A1.", false);
            ASSERT_TRUE(output.drain(5s));
        }
        ASSERT_TRUE(server.wait_for_lines(before + 1, 5s));
        ASSERT_TRUE(test::eventually([&] { return server.voices().size() == before + 1; }));
        EXPECT_EQ(server.voices().back(), c.heard);
    }
}

// A huge file is not read at all: a sparse 100 MB file holding a valid voice at its start.
TEST(ScreenReaderVoice, FilesPastTheBoundAreNotRead) {
    const test::TempDir data("vorlan-orca");
    const fs::path file = data.path() / "user-settings.conf";
    const std::string settings = orca_settings(R"("rate": 80)");
    test::write_file(file, settings);
    EXPECT_EQ(read_orca_voice(file).rate, 80);

    test::write_file(file, settings + std::string(max_orca_settings_bytes - settings.size(), ' '));
    EXPECT_EQ(read_orca_voice(file).rate, 80) << "a file of the bound's size is read";
    test::write_file(file,
                     settings + std::string(max_orca_settings_bytes + 1 - settings.size(), ' '));
    EXPECT_EQ(read_orca_voice(file).rate, std::nullopt);
    fs::resize_file(file, 100'000'000);
    EXPECT_EQ(read_orca_voice(file).rate, std::nullopt);

    // Not a regular file: read nothing, and never wait for a writer.
    const fs::path pipe = data.path() / "pipe.conf";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(read_orca_voice(pipe).rate, std::nullopt);
    EXPECT_EQ(read_orca_voice(data.path()).rate, std::nullopt);
}

// Each name goes to speech-dispatcher on a command line of its own: one that could end the
// command or start another is not taken, and the voice keeps the texts' language.
TEST(ScreenReaderVoice, NamesThatWouldChangeACommandAreNotTaken) {
    const OrcaVoice voice = orca_voice_from_settings(orca_settings(
        R"("family": {"name": "x\r\nSET self RATE 100", "lang": "en\nQUIT", "dialect": "GB GB"})",
        "", R"(["x", "espeak\r\nQUIT"])"));
    EXPECT_EQ(voice.name, "");
    EXPECT_EQ(voice.lang, "");
    EXPECT_EQ(voice.dialect, "");
    EXPECT_EQ(voice.synthesizer, "");
    EXPECT_EQ(speech_voice(voice, "en").language, "en");
}

// Orca's voice is kept, dialect and name, where it speaks the texts' language; else only its
// rate, pitch and volume are.
TEST(ScreenReaderVoice, TheVoiceSpeaksTheTextsLanguage) {
    const auto family = [](std::string name, std::string lang, std::string dialect = "") {
        OrcaVoice voice;
        voice.name = std::move(name);
        voice.lang = std::move(lang);
        voice.dialect = std::move(dialect);
        return voice;
    };
    struct Case {
        OrcaVoice orca;
        std::string texts_language, language, voice_name;
    };
    const std::vector<Case> cases = {
        {family("Alan", "en", "GB"), "en", "en-GB", "Alan"},
        {family("Alan", "EN"), "en", "EN", "Alan"},
        {family("Irina", "ru"), "en", "en", ""},
        {family("Irina", "ru", "RU"), "ru", "ru-RU", "Irina"},
        {family("Felipe", "pt", "BR"), "pt-BR", "pt-BR", "Felipe"},
        {family("Nameless", ""), "en", "en", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orca.name + " " + c.orca.lang);
        const SpeechVoice voice = speech_voice(c.orca, c.texts_language);
        EXPECT_EQ(voice.language, c.language);
        EXPECT_EQ(voice.voice_name, c.voice_name);
    }
}

TEST(ScreenReaderVoice, TheActiveProfileIsTheStartingOne) {
    const std::string settings = R"({"general": {"startingProfile": ["Fast", "fast"],
        "voices": {"default": {"rate": 10}}},
      "profiles": {"default": {"voices": {"default": {"rate": 20}}},
                   "fast": {"voices": {"default": {"rate": 90}},
                            "speechServerInfo": ["Speech Dispatcher", "espeak-ng"]}}})";
    const OrcaVoice voice = orca_voice_from_settings(settings);
    EXPECT_EQ(voice.rate, 90);
    EXPECT_EQ(voice.synthesizer, "espeak-ng");
}

TEST(ScreenReaderVoice, TheSettingsFileIsWhereOrcaKeepsIt) {
    const auto saved_data = getenv("XDG_DATA_HOME") ? std::string(getenv("XDG_DATA_HOME")) : "";
    const auto saved_home = getenv("HOME") ? std::string(getenv("HOME")) : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(orca_settings_file(), "/data/orca/user-settings.conf");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(orca_settings_file(), "/home/player/.local/share/orca/user-settings.conf");
    saved_home.empty() ? unsetenv("HOME") : setenv("HOME", saved_home.c_str(), 1);
    if (!saved_data.empty()) setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
}

}  // namespace
}  // namespace vorlan::platform
