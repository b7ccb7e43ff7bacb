#include "ui/startup.hpp"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/language.hpp"
#include "i18n/text.hpp"
#include "pack/secure_pack.hpp"
#include "rules/game_state.hpp"
#include "ui/mywin.hpp"
#include "ui/platform/screen_reader_voice.hpp"
#include "ui/platform/speech_and_sound.hpp"
#include "ui/wx_text.hpp"
#include "ui/x_window.hpp"
#include "vorlan/settings.hpp"

namespace vorlan {
namespace {

// The voice the player chose in their screen reader, read anew at every connection to the
// speech server, speaking the language of the game's texts.
platform::SpeechOptions player_speech() {
    platform::SpeechOptions options;
    options.voice = [language = texts_language()] {
        return platform::speech_voice(platform::read_orca_voice(platform::orca_settings_file()),
                                      language);
    };
    return options;
}

class GameApp : public wxApp {
  public:
    GameApp(GameState& state, platform::SpeechAndSound& voice) : state_(state), voice_(voice) {}

    bool OnInit() override {
        // TRANSLATORS: the window's title; Brellisk is the game's author.
        auto* frame = new Mywin(nullptr, wx_tr("Vorlan. By Brellisk."), state_, voice_);
        voice_.braille().set_window(x_window_id(*frame));
        return true;
    }

    // A failure in a call queued onto the GUI thread ends that call, as one in a handler
    // does; the game goes on.
    bool OnExceptionInMainLoop() override { return true; }

  private:
    GameState& state_;
    platform::SpeechAndSound& voice_;
};

int refuse_to_start(std::string_view what, const std::exception& error) {
    std::string reason = error.what();
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    std::cerr << "vorlan: " << what << reason << '\n';
    return 1;
}

// The steps of wxEntry, with the toolkit's start kept quiet: it would report a missing
// display in a message box, which cannot open without one.
int run_window(GameState& state, platform::SpeechAndSound& voice, const char* program_name) {
    int argc = 1;
    char* argv[] = {const_cast<char*>(program_name), nullptr};
    wxApp::SetInstance(new GameApp(state, voice));
    bool started = false;
    {
        wxLogNull quiet;
        started = wxEntryStart(argc, argv);
    }
    // The toolkit's start takes every category from the environment: numbers go back to "C".
    use_player_language();
    if (!started) {
        std::cerr << "vorlan: " << tr("Cannot open the display.") << '\n';
        return 1;
    }
    struct Cleanup {
        ~Cleanup() { wxEntryCleanup(); }
    } cleanup;
    if (!wxTheApp->CallOnInit()) return 1;
    struct Exit {
        ~Exit() { wxTheApp->OnExit(); }
    } on_exit;
    return wxTheApp->OnRun();
}

}  // namespace

int run_game(const char* program_name) {
    use_player_language();
    GameState state;
    // Declared before the voice, which reads it for every sound, so that it goes last.
    std::unique_ptr<pack::SecurePack> assets;
    std::optional<platform::SpeechAndSound> voice;
    try {
        voice.emplace([&assets](std::string_view name) { return assets->load(name); },
                      player_speech());
    } catch (const std::exception& error) {
        return refuse_to_start("", error);
    }
    try {
        assets = pack::SecurePack::open(std::string(settings::pack_file), settings::pack_password);
    } catch (const std::exception& error) {
        return refuse_to_start(fill(tr("Cannot open the asset pack %s: "), {settings::pack_file}),
                               error);
    }
    return run_window(state, *voice, program_name);
}

}  // namespace vorlan
