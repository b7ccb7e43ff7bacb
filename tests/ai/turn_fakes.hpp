// Recorders for the computer's turn: one ordered log of everything it says, plays, waits,
// relays and queues for the screen.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ai/turn_clock.hpp"
#include "rules/voice.hpp"

namespace vorlan::testing {

using Log = std::vector<std::string>;

struct RecordingVoice : Voice {
    explicit RecordingVoice(Log& log) : log(log) {}
    void speak(std::string_view text, bool interrupt, bool store) override {
        // The turn never interrupts and always leaves its sentence to the repeat key.
        log.push_back(std::string("speak:") + std::string(text) +
                      (interrupt || !store ? " (flags!)" : ""));
        if (on_speak) on_speak(std::string(text));
        if (failing.count(std::string(text))) throw std::runtime_error("speech failed");
    }
    void play(std::string_view sound) override {
        log.push_back("play:" + std::string(sound));
        if (failing.count(std::string(sound))) throw std::runtime_error("no such sound");
    }
    Log& log;
    std::set<std::string> failing;
    std::function<void(const std::string&)> on_speak;
};

struct RecordingConnection : Connection {
    explicit RecordingConnection(Log& log) : log(log) {}
    bool send_line(std::string_view line) override {
        log.push_back("send:" + std::string(line));
        return false;  // a failed send changes nothing for the turn
    }
    Log& log;
};

// Time stands still except in sleeps; `scripted` gives the next results of now().
struct FakeClock : TurnClock {
    explicit FakeClock(Log& log) : log(log) {}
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
    Log& log;
    TimePoint current{};
    std::deque<TimePoint> scripted;
    std::function<void()> on_sleep;
};

inline std::string slept(double seconds) { return "sleep:" + std::to_string(seconds); }

}  // namespace vorlan::testing
