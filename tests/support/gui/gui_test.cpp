/*
 * Runs the wx event loop for tests and answers modal dialogs through a wxModalDialogHook. Register
 * in the constructor makes wx call Enter before each modal dialog and Exit after it, and Enter
 * takes the next queued answer. An answer that returns wxID_NONE lets the dialog show, and the
 * dialog is kept in showing_, so a second Enter for it passes through without taking another
 * answer.
 */
#include "tests/support/gui/gui_test.hpp"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <thread>

namespace vorlan::test {

void pump_for(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // A do-while, so even a zero duration runs the events once.
    do {
        // Yield(true) does nothing, instead of asserting, when a yield is already running; the
        // short sleep keeps the loop from spinning.
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < end);
}

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        pump_for(5ms);
    }
    return true;
}

void press(int key, int modifiers) {
    wxUIActionSimulator simulator;
    simulator.Char(key, modifiers);
}

DialogScript::DialogScript() { Register(); }

DialogScript::~DialogScript() { Unregister(); }

DialogScript& DialogScript::then(Answer answer) {
    answers_.push_back(std::move(answer));
    return *this;
}

DialogScript& DialogScript::then_close(int id) {
    return then([this, id](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages_.push_back((box->GetTitle() + "|" + box->GetMessage()).utf8_string());
        return id;
    });
}

DialogScript& DialogScript::then_keys(std::vector<Key> keys) {
    return then([keys](wxDialog* dialog) {
        // CallAfter holds the presses until the dialog's own modal loop runs, since Enter returns
        // before the dialog is shown; the 100 ms before each key lets the dialog handle the one
        // before.
        dialog->CallAfter([keys] {
            for (const Key& key : keys) {
                pump_for(100ms);
                press(key.code, key.modifiers);
            }
        });
        return wxID_NONE;
    });
}

int DialogScript::Enter(wxDialog* dialog) {
    // A dialog already showing passes through with wxID_NONE and leaves the queue as it was.
    if (std::find(showing_.begin(), showing_.end(), dialog) != showing_.end()) return wxID_NONE;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    const int id = answer(dialog);
    if (id == wxID_NONE) showing_.push_back(dialog);
    return id;
}

// std::erase drops every entry of the dialog, so if it is shown again later it takes a new answer.
void DialogScript::Exit(wxDialog* dialog) { std::erase(showing_, dialog); }

}  // namespace vorlan::test
