// GUI tests: a wxApp started once per test executable, the real frame, real key presses
// through the X server, and modal dialogs answered by a script. Any wx assertion fails the
// running test.
#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/common/recorders.hpp"
#include "ui/platform/player_voice.hpp"

class wxDialog;

namespace vorlan::test {

using namespace std::chrono_literals;

// Runs the GUI thread's events for `duration`.
void pump_for(std::chrono::milliseconds duration);
// Runs the GUI thread's events until `done` holds or `timeout` passes; returns `done()`.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);

// Presses a key (with modifiers) through the X server, as the player's keyboard would.
void press(int key, int modifiers = 0);

// Answers the modal dialogs shown during a test, in order. Each answer gets the dialog; it
// returns an id to end the dialog without showing it, or wxID_NONE to show it and act on it
// (for example with press_in_dialog). A dialog with no answer left fails the test.
class DialogScript : public wxModalDialogHook {
  public:
    using Answer = std::function<int(wxDialog*)>;

    DialogScript();
    ~DialogScript() override;

    DialogScript& then(Answer answer);
    // Ends a message box with `id` and records its title and message.
    DialogScript& then_close(int id);
    // Shows the dialog and presses `keys` in it, one after the other.
    struct Key {
        int code;
        int modifiers = 0;
    };
    DialogScript& then_keys(std::vector<Key> keys);

    bool done() const { return answers_.empty(); }
    // "title|message" of every message box ended by then_close, in order.
    const std::vector<std::string>& messages() const { return messages_; }

  protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

  private:
    std::deque<Answer> answers_;
    std::vector<std::string> messages_;
    // Dialogs being shown: a native dialog that is shown enters the hook once more.
    std::vector<wxDialog*> showing_;
};

}  // namespace vorlan::test
