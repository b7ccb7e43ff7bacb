// The X side of driving the game from outside: its top-level windows as the X server shows
// them, keys typed with xdotool, and the close box.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlan::e2e {

struct TopWindow {
    unsigned long id = 0;
    std::string title;
    bool operator==(const TopWindow&) const = default;
};

// The mapped top-level windows of process `pid` on $DISPLAY, in stacking order.
std::vector<TopWindow> visible_windows(pid_t pid);

// Waits until `pid` shows a window titled `title`. Nothing on timeout.
std::optional<TopWindow> wait_for_window(pid_t pid, const std::string& title,
                                         std::chrono::milliseconds timeout);

// Types keys with xdotool ("Return", "Down", "m", ...) into the window under the pointer,
// with the pointer in the middle of the screen, where the game centres its windows.
void press_keys(const std::vector<std::string>& keys);

// Types `text` with xdotool into the window under the pointer, as press_keys does. The
// text must hold no single quote.
void type_text(const std::string& text);

// Gives `window` the keyboard focus, as a window manager does for a window it shows.
void focus_window(unsigned long window);

// The pixels that `window` shows now, as the X server holds them, row by row; empty when
// they cannot be read.
std::vector<unsigned char> window_pixels(unsigned long window);

// Asks `window` to close as its close box does (WM_DELETE_WINDOW).
void close_window(unsigned long window);

// A window of another program on the display, titled `title`, shown until destroyed.
class OtherWindow {
  public:
    explicit OtherWindow(const std::string& title);
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    unsigned long id() const { return id_; }

  private:
    unsigned long id_;
};

}  // namespace vorlan::e2e
