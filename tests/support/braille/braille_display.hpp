// A braille display for tests, as brltty's Virtual driver sees one: a loopback TCP port that
// brltty connects to as a client (`-b vr -d client:127.0.0.1:PORT`). It says it has `cells`
// cells, records every window brltty shows on it (its `Visual "..."` lines) and sends
// brltty command names, such as FWINRT, as its keys. brltty connecting again after a
// restart is taken as the same display.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/unique_fd.hpp"
#include "tests/support/server/loopback_port.hpp"

namespace vorlan::test {

class BrailleDisplay {
  public:
    // Listens on a free port. Throws std::runtime_error.
    explicit BrailleDisplay(std::size_t cells = 20);
    ~BrailleDisplay();
    BrailleDisplay(const BrailleDisplay&) = delete;
    BrailleDisplay& operator=(const BrailleDisplay&) = delete;

    int port() const { return listener_.port; }
    // Every window shown so far, oldest first, trailing blanks removed.
    std::vector<std::string> shown() const;
    // The window shown now; empty before any.
    std::string showing() const;
    // How many windows have been shown so far.
    std::size_t count() const;
    // Waits until `window` (trailing blanks removed) is shown as the `from`-th window or a
    // later one. False on timeout.
    bool wait_for(const std::string& window, std::size_t from = 0,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Presses the key that brltty names `command`. False when brltty is not connected.
    bool press(const std::string& command);

  private:
    void run();
    void take_line(const std::string& line);

    const std::size_t cells_;
    LoopbackPort listener_{true};
    UniqueFd stop_;  // an eventfd that ends the thread
    mutable std::mutex mutex_;
    int client_ = -1;  // brltty's connection, while there is one
    std::vector<std::string> shown_;
    std::thread thread_;
};

}  // namespace vorlan::test
