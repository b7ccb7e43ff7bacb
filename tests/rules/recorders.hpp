// The turn handoff's recorder for the move-entry tests. It writes to the log that the voice
// and connection recorders share, so a test sees the handoff in order with what was said.
#pragma once

#include "rules/move_entry.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan::testing {

// "computer_turn" and "update_state".
struct RecordingHandoff : TurnHandoff {
    explicit RecordingHandoff(fixture::Log& log) : log(log) {}
    void start_computer_turn() override { log.push_back("computer_turn"); }
    void update_state() override { log.push_back("update_state"); }
    fixture::Log& log;
};

}  // namespace vorlan::testing
