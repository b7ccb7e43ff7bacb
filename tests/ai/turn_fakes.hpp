// The computer's turn's clock for tests: its waits go into the log that the voice and
// connection recorders write, so the test sees every pause in order with what was said.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "ai/turn_clock.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan::test {

// Time stands still except in sleeps; `scripted` gives the next results of now().
struct FakeClock : TurnClock {
    explicit FakeClock(test::Log& log) : log(log) {}
    TimePoint now() override {
        if (!scripted.empty()) {
            current = scripted.front();
            scripted.pop_front();
        }
        return current;
    }
    void sleep_for(Seconds duration, std::stop_token) override {
        log.push_back("sleep:" + std::to_string(duration.count()));
        current += std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
        if (on_sleep) on_sleep();
    }
    // The search, between the first two readings, takes `seconds`.
    void search_takes(double seconds) {
        const TimePoint t0 = current;
        scripted = {t0, t0 + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 Seconds(seconds))};
    }
    test::Log& log;
    TimePoint current{};
    std::deque<TimePoint> scripted;
    std::function<void()> on_sleep;
};

inline std::string slept(double seconds) { return "sleep:" + std::to_string(seconds); }

}  // namespace vorlan::test
