/*
 * Polls a condition every 5 milliseconds until it holds or a steady-clock deadline passes.
 */
#include "tests/support/speech/poll.hpp"

#include <thread>

namespace vorlan::test {

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Even with a zero timeout, done() is tried once.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace vorlan::test
