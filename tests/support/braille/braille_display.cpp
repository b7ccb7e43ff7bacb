/*
 * Runs a thread that accepts brltty's connection on the listening port, tells it the cell count,
 * splits what it reads into lines and records each Visual window, while the test thread reads
 * those records and sends keys. Both threads touch client_ and shown_ only under mutex_; the
 * connection's descriptor and its partial line belong to the thread alone. The destructor wakes
 * the thread through the eventfd and joins it, so the thread ends before the members it uses.
 */
#include "tests/support/braille/braille_display.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "tests/support/speech/poll.hpp"

namespace vorlan::test {
namespace {

std::string without_trailing_blanks(std::string text) {
    // find_last_not_of gives npos on an empty or all-blank text and npos + 1 wraps to 0, so all of
    // it is erased; "ab  " keeps "ab".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool send_all(int fd, const std::string& text) {
    // One send call: a partial write counts as a failure, and MSG_NOSIGNAL keeps a closed peer
    // from raising SIGPIPE.
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

}  // namespace

BrailleDisplay::BrailleDisplay(std::size_t cells) : cells_(cells), stop_(eventfd(0, EFD_CLOEXEC)) {
    if (!stop_) throw std::runtime_error("braille display: no eventfd");
    thread_ = std::thread([this] { run(); });
}

BrailleDisplay::~BrailleDisplay() {
    const std::uint64_t one = 1;
    // Adding one makes the eventfd readable, which ends run()'s loop so the join can return.
    [[maybe_unused]] const auto written = write(stop_.get(), &one, sizeof one);
    thread_.join();
}

// One connection of brltty's at a time; a new one (brltty started again) takes its place.
void BrailleDisplay::run() {
    UniqueFd client;
    std::string pending;
    for (;;) {
        pollfd waits[] = {{.fd = stop_.get(), .events = POLLIN, .revents = 0},
                          {.fd = listener_.fd, .events = POLLIN, .revents = 0},
                          {.fd = client.get(), .events = POLLIN, .revents = 0}};
        if (poll(waits, 3, -1) < 0) continue;
        // The stop event is checked first, so a shutdown wins over a waiting connection or data.
        if (waits[0].revents) break;
        if (waits[1].revents) {
            // A connection is kept only once it has been told the cell count; it replaces the
            // earlier one, and that one's half-read line is dropped.
            UniqueFd accepted(accept4(listener_.fd, nullptr, nullptr, SOCK_CLOEXEC));
            if (accepted && send_all(accepted.get(), "cells " + std::to_string(cells_) + "\n")) {
                client = std::move(accepted);
                pending.clear();
                std::lock_guard lock(mutex_);
                client_ = client.get();
            }
        }
        if (client && waits[2].revents) {
            char buffer[4096];
            const ssize_t got = read(client.get(), buffer, sizeof buffer);
            // End of stream or an error drops the connection, so press() returns false until
            // brltty connects again.
            if (got <= 0) {
                std::lock_guard lock(mutex_);
                client_ = -1;
                client = UniqueFd();
                continue;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
            // Each LF-ended line is handed on; a trailing partial line stays in pending for the
            // next read.
            for (auto end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n')) {
                take_line(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
    }
    std::lock_guard lock(mutex_);
    client_ = -1;
}

// Visual "TEXT": the text of the window, as many characters as the display has cells.
void BrailleDisplay::take_line(const std::string& line) {
    const std::string prefix = "Visual \"";
    // The size test needs the prefix plus a separate closing quote, so `Visual "` alone is
    // rejected; `Visual "ab "` records "ab".
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') return;
    std::string window = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    std::lock_guard lock(mutex_);
    shown_.push_back(without_trailing_blanks(std::move(window)));
}

std::vector<std::string> BrailleDisplay::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::string BrailleDisplay::showing() const {
    std::lock_guard lock(mutex_);
    return shown_.empty() ? std::string{} : shown_.back();
}

std::size_t BrailleDisplay::count() const {
    std::lock_guard lock(mutex_);
    return shown_.size();
}

bool BrailleDisplay::wait_for(const std::string& window, std::size_t from,
                              std::chrono::milliseconds timeout) const {
    return eventually(
        [&] {
            std::lock_guard lock(mutex_);
            // Starting at `from` lets a caller pass count() taken before an action, so earlier
            // matching windows are ignored.
            for (std::size_t i = from; i < shown_.size(); ++i)
                if (shown_[i] == window) return true;
            return false;
        },
        timeout);
}

bool BrailleDisplay::press(const std::string& command) {
    std::lock_guard lock(mutex_);
    // The send happens under mutex_, so run() cannot clear client_ and close that connection in
    // the middle of it.
    return client_ >= 0 && send_all(client_, command + "\n");
}

}  // namespace vorlan::test
