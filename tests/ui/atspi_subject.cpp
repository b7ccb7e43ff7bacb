// The game window on its own, without sound or a pack, for the accessibility check: it
// shows what a screen reader gets from the frame, its lists, dialogs and board.
#include <wx/app.h>

#include "i18n/language.hpp"
#include "rules/game_state.hpp"
#include "ui/mywin.hpp"

namespace {

struct SilentVoice : vorlan::PlayerVoice {
    void speak(std::string_view, bool, bool) override {}
    void play(std::string_view) override {}
    std::optional<std::string> lastsaid() const override { return std::nullopt; }
};

class SubjectApp : public wxApp {
  public:
    bool OnInit() override {
        vorlan::use_player_language();
        new vorlan::Mywin(nullptr, "Vorlan. By Brellisk.", state_, voice_);
        return true;
    }

  private:
    vorlan::GameState state_;
    SilentVoice voice_;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(SubjectApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
