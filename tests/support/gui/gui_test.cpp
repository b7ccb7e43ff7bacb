#include "tests/support/gui/gui_test.hpp"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <thread>

namespace vorlan::gui {

void RecordingVoice::speak(std::string_view text, bool, bool store) {
    std::lock_guard lock(mutex_);
    heard_.emplace_back(text);
    if (store) lastsaid_ = std::string(text);
}

void RecordingVoice::play(std::string_view sound) {
    std::lock_guard lock(mutex_);
    heard_.push_back("play:" + std::string(sound));
}

std::optional<std::string> RecordingVoice::lastsaid() const {
    std::lock_guard lock(mutex_);
    return lastsaid_;
}

void RecordingVoice::cut_off() {
    std::lock_guard lock(mutex_);
    cuts_.push_back(heard_.size());
}

std::vector<std::string> RecordingVoice::heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
}

std::size_t RecordingVoice::count() const {
    std::lock_guard lock(mutex_);
    return heard_.size();
}

std::vector<std::string> RecordingVoice::heard_since(std::size_t from) const {
    std::lock_guard lock(mutex_);
    if (from >= heard_.size()) return {};
    return {heard_.begin() + static_cast<std::ptrdiff_t>(from), heard_.end()};
}

std::vector<std::size_t> RecordingVoice::cuts() const {
    std::lock_guard lock(mutex_);
    return cuts_;
}

void RecordingVoice::clear() {
    std::lock_guard lock(mutex_);
    heard_.clear();
    cuts_.clear();
}

void pump_for(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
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

void DialogScript::Exit(wxDialog* dialog) { std::erase(showing_, dialog); }

}  // namespace vorlan::gui
