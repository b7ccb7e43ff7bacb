/*
 * Drives the braille display from its own thread. Callers on other threads set the focused window
 * or queue text under the mutex, then wake the thread through an eventfd. Each pass, the thread
 * moves the queued update into a Display. Without holding the lock, the Display then connects,
 * takes the display for the window, shows the stale text and pans on keys. The thread then waits
 * in poll on the eventfd and the brltty socket. It uses a timeout only while waiting to reconnect.
 * Destruction asks the thread to stop; a call that hangs past the grace period is broken off and
 * the connection abandoned.
 */
#include "ui/platform/braille_output.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "ui/platform/braille_connection.hpp"
#include "ui/platform/braille_text.hpp"
#include "ui/platform/break_off.hpp"

namespace vorlan::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the destructor lets a brltty that does not answer keep the thread.
constexpr auto shutdown_grace = 500ms;

// Rounds up so that poll never wakes before the moment; 0.2 ms left gives 1, and a moment already
// past gives 0.
int milliseconds_until(Clock::time_point moment) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(moment - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// The thread's side: the connection, the text and how far it is panned.
class Display {
  public:
    bool connected() const { return connection_ != nullptr; }
    int file_descriptor() const { return connection_ ? connection_->file_descriptor() : -1; }
    Clock::time_point next_attempt() const { return next_attempt_; }

    void replace_text(const std::string& text) {
        text_ = BrailleText(text);
        stale_ = true;
    }
    void extend_text(const std::string& more) {
        text_.extend(more);
        stale_ = true;
    }

    // Connects when it is time to try, takes the display for `window`, shows what is stale.
    void update(unsigned long window) {
        // After each failed open or dropped connection, the next try waits reconnect_interval.
        if (!connection_ && Clock::now() >= next_attempt_) connect();
        if (!connection_) return;
        // Also true right after connecting, because connect() resets entered_window_ to 0;
        // entering forces the text to be written again.
        if (entered_window_ != window) {
            if (!connection_->enter(window)) return drop();
            entered_window_ = window;
            stale_ = true;
        }
        if (stale_) {
            if (!connection_->show(text_.window(connection_->cells()))) return drop();
            stale_ = false;
        }
    }

    // Pans on the keys that came, until none is left.
    void take_keys() {
        // Drains every waiting key in one pass; the text is marked stale only when a pan actually
        // moved.
        while (connection_) {
            const auto read = connection_->read_key();
            if (read.failed) return drop();
            if (!read.key) return;
            const bool moved = *read.key == BrailleConnection::Key::pan_forward
                                   ? text_.pan_forward(connection_->cells())
                                   : text_.pan_back();
            stale_ = stale_ || moved;
        }
    }

    void close(bool abandoned) {
        if (connection_ && abandoned) connection_->abandon();
        connection_.reset();
    }

  private:
    void connect() {
        connection_ = BrailleConnection::open();
        entered_window_ = 0;
        stale_ = true;
        // A successful open leaves next_attempt_ as it was; it is read only while disconnected.
        if (!connection_) next_attempt_ = Clock::now() + BrailleOutput::reconnect_interval;
    }

    // brltty has gone or failed: closing the socket gives its display back, with no answer
    // to wait for. The text is shown again on the next connection.
    void drop() {
        close(true);
        next_attempt_ = Clock::now() + BrailleOutput::reconnect_interval;
    }

    std::unique_ptr<BrailleConnection> connection_;
    unsigned long entered_window_ = 0;
    BrailleText text_;
    bool stale_ = false;
    Clock::time_point next_attempt_{};
};

}  // namespace

// Non-blocking, so the drain in run() never waits on an empty counter.
BrailleOutput::BrailleOutput() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    prepare_break_off();
    thread_ = std::thread([this] { run(); });
}

BrailleOutput::~BrailleOutput() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake();
    // If the thread has not finished within shutdown_grace, abandon_ is set before break_off, so
    // run() closes the connection without waiting for an answer.
    if (!finished_cv_.wait_for(lock, shutdown_grace, [this] { return finished_; })) {
        abandon_ = true;
        break_off(thread_, lock, finished_cv_, [this] { return finished_; });
    }
    lock.unlock();
    // Unlocked first, because run() must take the mutex to set finished_.
    thread_.join();
}

void BrailleOutput::set_window(unsigned long window) {
    {
        std::lock_guard lock(mutex_);
        window_ = window;
    }
    wake();
}

void BrailleOutput::show(std::string text) {
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        // New text joins the pending text if start_anew() was not called, it came within
        // together_time, and the total still fits. With 10 bytes gathered, 5 more make 10 + 1 + 5
        // = 16 bytes, counting the separating space.
        const bool together = !anew_ && now - last_text_ < together_time &&
                              together_bytes_ + 1 + text.size() <= max_together_bytes;
        last_text_ = now;
        anew_ = false;
        together_bytes_ = together ? together_bytes_ + 1 + text.size() : text.size();
        // If the thread has already taken the earlier text, joined text is queued as an appended
        // update, so the display extends what it shows instead of replacing it.
        if (together && update_) {
            update_->text += ' ';
            update_->text += text;
        } else {
            update_ = Update{.text = std::move(text), .appended = together};
        }
    }
    wake();
}

void BrailleOutput::start_anew() {
    std::lock_guard lock(mutex_);
    anew_ = true;
}

void BrailleOutput::wake() {
    const std::uint64_t one = 1;
    // Writes add to the eventfd counter, so any number of wakes before the thread reads come down
    // to one wake.
    [[maybe_unused]] const auto written = write(wake_fd_.get(), &one, sizeof one);
}

void BrailleOutput::run() {
    Display display;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Only the update is taken under the lock; brltty calls run unlocked, so callers are never
        // held up by a slow brltty.
        if (update_) {
            const Update update = std::move(*update_);
            update_.reset();
            update.appended ? display.extend_text(update.text) : display.replace_text(update.text);
        }
        const unsigned long window = window_;
        lock.unlock();

        // Nothing is connected before the window is known: the display is the desktop's.
        if (window != 0) {
            // Keys are taken before the update, so a pan shows in the same pass.
            display.take_keys();
            display.update(window);
        }
        pollfd waits[] = {{.fd = wake_fd_.get(), .events = POLLIN, .revents = 0},
                          {.fd = display.file_descriptor(), .events = POLLIN, .revents = 0}};
        // While disconnected, the second descriptor is -1, which poll ignores. Without a pending
        // retry, poll waits with no timeout until a wake or a key arrives.
        const bool retrying = window != 0 && !display.connected();
        poll(waits, 2, retrying ? milliseconds_until(display.next_attempt()) : -1);
        std::uint64_t count = 0;
        // Resets the counter to zero so that the next poll blocks again.
        [[maybe_unused]] const auto drained = read(wake_fd_.get(), &count, sizeof count);

        lock.lock();
    }
    // abandon_ is read under the lock; closing happens unlocked because it may still wait on
    // brltty.
    const bool abandoned = abandon_;
    lock.unlock();
    display.close(abandoned);
    lock.lock();
    // Ends the destructor's wait, whether it was in wait_for or in break_off.
    finished_ = true;
    finished_cv_.notify_all();
}

}  // namespace vorlan::platform
