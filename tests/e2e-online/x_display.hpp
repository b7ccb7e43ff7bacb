// A private X display for one program under test, and the keyboard and window queries
// that drive it through xdotool.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/child_process.hpp"

namespace vorlan::e2e {

class XDisplay {
  public:
    // Starts Xvfb on a display number that it picks itself, and waits until it is ready.
    // Throws std::runtime_error.
    XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // ":N", the value for DISPLAY.
    const std::string& name() const { return name_; }

    // Presses keys in xdotool's names ("Down", "Return", "ctrl+c"), one after the other.
    // With no window manager the keyboard follows the pointer, which stays in the middle
    // of the screen, where the game's window and its dialogs are centred.
    void keys(const std::vector<std::string>& names) const;
    // Types `text`, as keys() presses them.
    void type(const std::string& text) const;
    // Puts `text` on the clipboard, where it stays until the next paste, and pastes it with
    // Ctrl+V, line breaks and all.
    void paste(const std::string& text) const;
    // The ids of the visible windows whose title, or whose class, matches the regular
    // expression.
    std::vector<std::string> windows_named(const std::string& pattern) const;
    std::vector<std::string> windows_of_class(const std::string& pattern) const;

  private:
    // Runs the program of argv[0] on this display and returns what it wrote; "" when it
    // failed.
    std::string run(std::vector<std::string> argv) const;
    std::string xdotool(const std::vector<std::string>& args) const;
    std::vector<std::string> search(const std::string& field, const std::string& pattern) const;

    test::TempDir dir_{"vorlan-x"};
    std::unique_ptr<test::ChildProcess> server_;
    mutable std::unique_ptr<test::ChildProcess> clipboard_;  // xclip, serving the clipboard
    std::string name_;
    mutable int runs_ = 0;
};

}  // namespace vorlan::e2e
