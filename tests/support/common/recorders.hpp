// Recorders of what the code under test says, plays, relays and hands off: the calls go
// into one ordered log, which a test may share with its other fakes to assert on exactly
// what happened, in order.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/move_entry.hpp"
#include "rules/voice.hpp"

namespace vorlan::test {

using Log = std::vector<std::string>;

// Records every text and sound in order, from any thread: a text as it was said, a sound as
// "play:SOUND". Interface is the voice the code under test speaks to (Voice, or a voice that
// adds the repeat key's text and cut-offs, such as the window's PlayerVoice); the members
// that such a voice adds are here for it to override.
template <class Interface = Voice>
class RecordingVoice : public Interface {
  public:
    // How a text spoken with `interrupt` or without `store` is logged: the game logic speaks
    // every text alone, to be said again by the repeat key, so its tests have the flags marked
    // with " (flags!)" after the text.
    enum class Flags { ignored, marked };

    RecordingVoice() : log_(own_) {}
    // Logs into `log`, which the test shares with its other recorders.
    explicit RecordingVoice(Log& log, Flags flags = Flags::marked) : log_(log), flags_(flags) {}

    void speak(std::string_view text, bool interrupt = false, bool store = true) override {
        const std::string said(text);
        {
            std::lock_guard lock(mutex_);
            const bool mark = flags_ == Flags::marked && (interrupt || !store);
            log_.push_back(mark ? said + " (flags!)" : said);
            if (store) lastsaid_ = said;
        }
        if (on_speak) on_speak(said);
        if (failing.count(said)) throw std::runtime_error("speech failed");
    }
    void play(std::string_view sound) override {
        {
            std::lock_guard lock(mutex_);
            log_.push_back("play:" + std::string(sound));
        }
        if (failing.count(std::string(sound))) throw std::runtime_error("no such sound");
    }
    // The last text said with `store`.
    std::optional<std::string> lastsaid() const {
        std::lock_guard lock(mutex_);
        return lastsaid_;
    }
    // Notes where the cut came: the number of items heard before it.
    void cut_off() {
        std::lock_guard lock(mutex_);
        cuts_.push_back(log_.size());
    }

    // Everything logged, in order.
    Log heard() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return log_.size();
    }
    // What was heard after the first `from` items.
    Log heard_since(std::size_t from) const {
        std::lock_guard lock(mutex_);
        if (from >= log_.size()) return {};
        return {log_.begin() + static_cast<std::ptrdiff_t>(from), log_.end()};
    }
    std::vector<std::size_t> cuts() const {
        std::lock_guard lock(mutex_);
        return cuts_;
    }
    // Forgets what was heard and cut.
    void clear() {
        std::lock_guard lock(mutex_);
        log_.clear();
        cuts_.clear();
    }

    // Texts and sounds that throw once logged.
    std::set<std::string> failing;
    // Runs on each text, once it is logged.
    std::function<void(const std::string&)> on_speak;

  private:
    mutable std::mutex mutex_;
    Log own_;
    Log& log_;
    Flags flags_ = Flags::ignored;
    std::optional<std::string> lastsaid_;
    std::vector<std::size_t> cuts_;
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

// "computer_turn" and "update_state": the move entry's handoff of the turn.
struct RecordingHandoff : TurnHandoff {
    explicit RecordingHandoff(Log& log) : log(log) {}
    void start_computer_turn() override { log.push_back("computer_turn"); }
    void update_state() override { log.push_back("update_state"); }
    Log& log;
};

}  // namespace vorlan::test
