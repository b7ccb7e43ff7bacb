// Time and chance as the computer's turn sees them; tests pass fakes that never wait.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

namespace vorlan {

class TurnClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Seconds = std::chrono::duration<double>;

    virtual ~TurnClock() = default;
    virtual TimePoint now() = 0;
    // Waits for `duration`, and wakes at once when a stop is requested on `stop`.
    virtual void sleep_for(Seconds duration, std::stop_token stop) = 0;
};

class SteadyTurnClock final : public TurnClock {
  public:
    TimePoint now() override;
    void sleep_for(Seconds duration, std::stop_token stop) override;
};

// A real number of seconds drawn uniformly from [low, high].
using UniformSeconds = std::function<double(double low, double high)>;

// Draws from its own generator, seeded from the system's entropy source.
UniformSeconds random_seconds();

}  // namespace vorlan
