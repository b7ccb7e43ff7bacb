// Recorders for the online client's tests: a window and a server link that write what
// happens, in order, into one shared log.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "online/json_text.hpp"
#include "online/online_window.hpp"
#include "online/rules_record_json.hpp"
#include "online/server_link.hpp"
#include "rules/variants.hpp"

namespace vorlan::test {

using Log = std::vector<std::string>;

// Stands in for the game window: each call adds one entry to the shared log. Its replies come from
// fields the test sets: queued answers, sounds that fail, room for message boxes, and the mode and
// colour the dialogs return.
struct FakeWindow : OnlineWindow {
    explicit FakeWindow(Log& log) : log(log) {}

    void speak(std::string_view text, bool, bool) override {
        log.push_back("speak:" + std::string(text));
    }
    void play(std::string_view sound) override {
        log.push_back("play:" + std::string(sound));
        // The attempt is logged before the throw, so the log shows that a missing sound was tried.
        if (missing_sounds.count(std::string(sound))) throw std::runtime_error("no such sound");
    }
    std::string ask(std::string_view question) override {
        log.push_back("ask:" + std::string(question));
        // The hook runs while the dialog is open, before the answer is returned, so a test can
        // tick the pump from inside the dialog.
        if (during_ask) during_ask();
        // Hands out queued answers in order and an empty answer once they run out.
        std::string answer = answers.empty() ? "" : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    bool queue_message(std::string_view text, std::string_view caption) override {
        // With no room left the message is refused and nothing is logged.
        if (message_room == 0) return false;
        --message_room;
        log.push_back("message:" + std::string(text) + "/" + std::string(caption));
        return true;
    }
    void leave_to_main_menu() override { log.push_back("main menu"); }
    void connection_lost() override { log.push_back("connection lost"); }
    RulesRecord get_mode() override {
        log.push_back("variant dialog");
        return mode;
    }
    int choose_color() override {
        log.push_back("colour dialog");
        return colour;
    }
    void start_board(const RulesRecord& rules) override {
        log.push_back("board:" + to_json_text(rules_json(rules)));
    }

    Log& log;
    std::deque<std::string> answers;
    std::function<void()> during_ask;
    std::set<std::string> missing_sounds;
    int message_room = max_message_boxes;  // boxes are never closed here
    RulesRecord mode;
    // 1 is the choice that makes the host send "black" in its board line.
    int colour = 1;
};

// Stands in for the server connection. Sent lines go into the log, and queued byte blocks come
// back one per receive call, whatever size is asked.
struct FakeLink : ServerLink {
    explicit FakeLink(Log& log) : log(log) {}

    bool send_line(std::string_view line) override {
        // Closed or refusing links fail the send without logging it.
        if (closed || refuse_sends) return false;
        log.push_back("sent:" + std::string(line));
        return true;
    }
    std::string receive(std::size_t) override {
        if (reads.empty()) return {};
        std::string bytes = reads.front();
        reads.pop_front();
        return bytes;
    }
    void close() override { closed = true; }
    // Mirrors the real connection: a loss is reported only after the server's end and all queued
    // reads, and never once the game itself has closed the link.
    bool lost() const override { return ended && reads.empty() && !closed; }

    Log& log;
    std::deque<std::string> reads;
    bool closed = false;
    bool refuse_sends = false;
    bool ended = false;  // by the server, once the reads are taken
};

// The rules record of the "english" variant.
inline RulesRecord english_rules() { return variant_record(0); }

}  // namespace vorlan::test
