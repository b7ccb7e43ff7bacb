// Recorders of what the game logic says, plays and relays: every call goes into one
// ordered log that the test shares with its other fakes, so it can assert on exactly what
// happened, in order.
#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/voice.hpp"

namespace vorlan::fixture {

using Log = std::vector<std::string>;

// "speak:TEXT" and "play:SOUND". The logic speaks each text alone, to be said again by the
// repeat key; a text spoken with other flags is logged with " (flags!)" after it.
struct RecordingVoice : Voice {
    explicit RecordingVoice(Log& log) : log(log) {}
    void speak(std::string_view text, bool interrupt, bool store) override {
        log.push_back("speak:" + std::string(text) + (interrupt || !store ? " (flags!)" : ""));
        if (on_speak) on_speak(std::string(text));
        if (failing.count(std::string(text))) throw std::runtime_error("speech failed");
    }
    void play(std::string_view sound) override {
        log.push_back("play:" + std::string(sound));
        if (failing.count(std::string(sound))) throw std::runtime_error("no such sound");
    }
    Log& log;
    // Texts and sounds that throw once logged.
    std::set<std::string> failing;
    // Runs on each text, once it is logged.
    std::function<void(const std::string&)> on_speak;
};

// "relay:LINE" with the LF that was sent, and true; a failing connection logs
// "failed:LINE" and returns false.
struct RecordingConnection : Connection {
    explicit RecordingConnection(Log& log, bool ok = true) : log(log), ok(ok) {}
    bool send_line(std::string_view line) override {
        log.push_back((ok ? "relay:" : "failed:") + std::string(line));
        return ok;
    }
    Log& log;
    bool ok;
};

}  // namespace vorlan::fixture
