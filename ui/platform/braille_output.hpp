// The player's braille display, through brltty: the text last handed over is shown, panned
// with the display's own keys, while the game's window has the focus. Texts handed over
// together, such as the computer's move and the turn that follows it, are shown as one, so
// that none is replaced before it can be read. A thread of this
// object does all the talking to brltty, so no brltty, or one that hangs, costs the
// caller nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/unique_fd.hpp"

namespace vorlan::platform {

class BrailleOutput {
  public:
    // How long after brltty could not be reached, or went, it is asked again.
    static constexpr std::chrono::seconds reconnect_interval{1};
    // A text that comes this soon after the one before, with no start_anew() between them, is
    // read on after it...
    static constexpr std::chrono::milliseconds together_time{500};
    // ...unless the texts shown together would pass this many bytes.
    static constexpr std::size_t max_together_bytes = std::size_t{64} << 10;

    // Prepares the break-off signal (break_off.hpp). Connects once a window is given.
    BrailleOutput();
    // Gives the display back to brltty. A brltty that does not answer is given a short
    // grace, then the call in progress is broken off.
    ~BrailleOutput();
    BrailleOutput(const BrailleOutput&) = delete;
    BrailleOutput& operator=(const BrailleOutput&) = delete;

    // The X window of this session whose focus gives the display to the game.
    void set_window(unsigned long window);
    // Shows `text` from its first window in place of the text shown, or after it when it
    // comes together with it. Returns at once.
    void show(std::string text);
    // The player pressed a key: the next text is shown in place of the one shown.
    void start_anew();

  private:
    using Clock = std::chrono::steady_clock;

    // What the thread is to show next.
    struct Update {
        std::string text;
        bool appended = false;  // after the text shown, else in its place
    };

    void run();
    void wake();

    UniqueFd wake_fd_;  // an eventfd: show, set_window and the destructor wake the thread

    std::mutex mutex_;
    std::condition_variable finished_cv_;
    std::optional<Update> update_;  // not yet taken by the thread
    Clock::time_point last_text_{};
    bool anew_ = true;                // start_anew() since the last text
    std::size_t together_bytes_ = 0;  // of the texts shown together
    unsigned long window_ = 0;
    bool stopping_ = false;
    bool finished_ = false;
    bool abandon_ = false;  // the destructor broke off a call
    std::thread thread_;
};

}  // namespace vorlan::platform
