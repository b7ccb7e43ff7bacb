// A clock for the computer's turn in GUI tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "ai/turn_clock.hpp"

namespace vorlan::test {

// The turn's pauses end at once; while the clock is held they last until it is released or
// the turn is stopped, so that a test can act while the computer is thinking. Held from a
// later pause on, the pauses before it pass, so that a test can act in the middle of a turn.
class HeldClock : public TurnClock {
  public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleep_for(Seconds, std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        const int pause = ++pauses_;
        wake_.wait(lock, stop, [&] { return !held_ || pause < held_from_; });
    }
    // `pause` counts the pauses since the clock was made, from 1.
    void hold(int pause = 1) {
        std::lock_guard lock(mutex_);
        held_ = true;
        held_from_ = pause;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        wake_.notify_all();
    }
    int pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    bool held_ = false;
    int held_from_ = 1;
    int pauses_ = 0;
};

}  // namespace vorlan::test
