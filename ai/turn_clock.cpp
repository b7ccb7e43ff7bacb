/*
 * Real time and chance for the computer's turn: a steady-clock reading, a wait that a stop request
 * cuts short, and a draw function over its own seeded generator.
 */
#include "ai/turn_clock.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>

namespace vorlan {

TurnClock::TimePoint SteadyTurnClock::now() { return std::chrono::steady_clock::now(); }

void SteadyTurnClock::sleep_for(Seconds duration, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is always false, so only the timeout or a stop request ends the wait.
    wake.wait_for(lock, stop, std::chrono::duration_cast<std::chrono::nanoseconds>(duration),
                  [] { return false; });
}

UniformSeconds random_seconds() {
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(*engine);
    };
}

}  // namespace vorlan
