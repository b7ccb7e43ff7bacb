// The game's record in files: saving a game, loading one from the main menu, and exporting
// the move list as text. Every failure is caught and told in a message box; a cancelled
// file dialog does nothing.
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "i18n/sentences.hpp"
#include "savegame/replace_file.hpp"
#include "savegame/save_file.hpp"
#include "savegame/state_transfer.hpp"
#include "ui/mywin.hpp"
#include "ui/wx_text.hpp"
#include "vorlan/settings.hpp"

namespace vorlan {
namespace {

// The folder the file dialogs open in. The installed game runs in its data folder, where the
// player may not write, and its `vorlan` command names the folder the player started it in.
// Empty, the working folder, for a game started where it was built.
wxString start_folder() {
    wxString folder;
    wxGetEnv(settings::start_dir_variable, &folder);
    return folder;
}

// The path the player chose, or nothing when the dialog was cancelled. The toolkit's own
// full path: the folder it reports beside the name is the one it was opened in, not the
// one of a path the player typed.
std::optional<std::filesystem::path> choose_file(wxWindow* parent, const wxString& message,
                                                 const wxString& wildcard, long style) {
    wxFileDialog dialog(parent, message, start_folder(), wxString(), wildcard, style);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxString path = dialog.GetPath();
    if (path.empty()) return std::nullopt;
    return std::filesystem::path(std::string(path.fn_str()));
}

bool succeeds(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void tell_done(wxWindow* parent, const wxString& message) {
    wxMessageBox(message, wx_tr("Great!"), wxOK | wxICON_INFORMATION, parent);
}

void tell_failed(wxWindow* parent, const wxString& message) {
    wxMessageBox(message, wx_tr("Error!"), wxOK | wxICON_INFORMATION, parent);
}

void tell(wxWindow* parent, bool done, const wxString& success, const wxString& failure) {
    if (done)
        tell_done(parent, success);
    else
        tell_failed(parent, failure);
}

// One line a move: its number counting from 1, ": " and the sentence.
std::string move_list_file(const std::vector<std::string>& moves) {
    std::string text;
    for (std::size_t i = 0; i < moves.size(); ++i)
        text += std::to_string(i + 1) + ": " + translated(moves[i]) + '\n';
    return text;
}

bool coin_flip() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return std::bernoulli_distribution(0.5)(engine);
}

}  // namespace

// A failed save leaves a file that was to be replaced as it was.
void Mywin::savegame(wxCommandEvent&) {
    const auto path =
        choose_file(this, wx_tr("Where would you like to save the game?"),
                    wx_tr("Vorlan Game File (*.vg)") + "|*.vg", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (!path) return;
    const bool saved =
        succeeds([&] { savegame::save_game(*path, savegame::take_saved_game(state)); });
    tell(this, saved, wx_tr("Game saved successfully!"), wx_tr("Game could not be saved!"));
}

// The file is read and checked whole before anything in the shared state changes, so a
// file that is refused leaves the game and the main menu as they were.
void Mywin::loadgame() {
    const auto path =
        choose_file(this, wx_tr("Please choose the game to open."),
                    wx_tr("Vorlan Game File (*.vg;)") + "|*.vg", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!path) return;
    savegame::SavedGame game;
    if (!succeeds([&] { game = savegame::load_game(*path); })) {
        tell_failed(this, wx_tr("Game could not be loaded!"));
        return;
    }
    savegame::store_saved_game(state, game);
    tell_done(this, wx_tr("Game loaded!"));
    leave_screen();
    // The main menu is gone by now; without it the window would show no screen at all.
    if (!succeeds([&] { board(true); })) {
        tell_failed(this, wx_tr("Game could not be loaded!"));
        leave_screen();
        mainmenu();
    }
}

// A loaded game is always played offline; a successful load replaces the colour drawn here
// with the saved one.
void Mywin::load_game_choice() {
    state.set_mode(Mode::offline);
    state.set_wantturn(coin_flip());
    loadgame();
}

// A failed export leaves a file that was to be replaced as it was.
void Mywin::print_movestack(wxCommandEvent&) {
    const auto path =
        choose_file(this, wx_tr("Where would you like to save the file?"),
                    wx_tr("Text File (*.txt)") + "|*.txt", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (!path) return;
    const bool saved =
        succeeds([&] { savegame::replace_file(*path, move_list_file(state.move_stack())); });
    tell(this, saved, wx_tr("Move list saved!"), wx_tr("Move list could not be saved!"));
}

}  // namespace vorlan
