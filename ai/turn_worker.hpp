// Owns the thread of the computer's turn for the window: one turn at a time, never detached,
// stopped and joined at the latest when the owner goes.
#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

#include "ai/turn_driver.hpp"

namespace vorlan {

// Used from one thread (the GUI thread).
class ComputerTurnWorker {
  public:
    ComputerTurnWorker() = default;
    ComputerTurnWorker(const ComputerTurnWorker&) = delete;
    ComputerTurnWorker& operator=(const ComputerTurnWorker&) = delete;
    ~ComputerTurnWorker() { stop_and_join(); }

    // Starts `aim` for `turn` on a new thread. The previous turn's thread is joined first,
    // without asking it to stop: once the player may move again it has handed the turn back
    // and at most finishes its last announcement. A turn still playing must be stopped
    // before another is started.
    void start(const ComputerTurn& turn);
    // The same for any work that honours the stop token. Exceptions it throws end it.
    void start(std::function<void(std::stop_token)> work);

    // Asks the running turn to stop and returns once it has no effect under way; from then
    // on it writes, says and shows nothing. Does not wait for the thread to end.
    void request_stop();
    void stop_and_join();
    bool running() const;

  private:
    std::atomic<bool> finished_{true};
    std::jthread thread_;
};

}  // namespace vorlan
