// Test doubles for the rules layer: every effect goes into one ordered log, so a test
// asserts on exactly what was said, played, relayed and handed off, in order.
#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.hpp"
#include "rules/move_entry.hpp"
#include "rules/voice.hpp"

namespace vorlan::testing {

using Log = std::vector<std::string>;

// "speak:TEXT" and "play:SOUND". Fails the test on a call that is not the text alone. With
// `sounds_fail` every play throws, as one of a damaged pack does, after logging it.
struct RecorderVoice : Voice {
    explicit RecorderVoice(Log& log) : log(log) {}
    void speak(std::string_view text, bool interrupt, bool store) override {
        if (interrupt || !store) throw std::logic_error("speak called with more than the text");
        log.push_back("speak:" + std::string(text));
    }
    void play(std::string_view sound) override {
        log.push_back("play:" + std::string(sound));
        if (sounds_fail) throw std::runtime_error("cannot play " + std::string(sound));
    }
    Log& log;
    bool sounds_fail = false;
};

// "relay:LINE" with the LF that was sent; a failing connection records "failed:LINE".
struct RecordingConnection : Connection {
    explicit RecordingConnection(Log& log, bool ok = true) : log(log), ok(ok) {}
    bool send_line(std::string_view line) override {
        log.push_back((ok ? "relay:" : "failed:") + std::string(line));
        return ok;
    }
    Log& log;
    bool ok;
};

// "computer_turn" and "update_state".
struct RecordingHandoff : TurnHandoff {
    explicit RecordingHandoff(Log& log) : log(log) {}
    void start_computer_turn() override { log.push_back("computer_turn"); }
    void update_state() override { log.push_back("update_state"); }
    Log& log;
};

struct Piece {
    int row;
    int col;
    char cell;
};

// An empty size x size board with the given pieces on it.
inline Board board_with(int size, std::initializer_list<Piece> pieces) {
    Board board(size, std::string(size, empty_cell));
    for (const Piece& p : pieces) board.at(p.row).at(p.col) = p.cell;
    return board;
}

}  // namespace vorlan::testing
