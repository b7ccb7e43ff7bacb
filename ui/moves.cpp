// The move key, and passing the turn on when the player's move is done.
#include "rules/move_entry.hpp"
#include "ui/mywin.hpp"

namespace vorlan {
namespace {

struct FrameHandoff : TurnHandoff {
    explicit FrameHandoff(Mywin& frame) : frame(frame) {}
    void start_computer_turn() override { frame.start_computer_turn(); }
    void update_state() override { frame.update_state(); }
    Mywin& frame;
};

}  // namespace

void Mywin::move(wxCommandEvent&) {
    FrameHandoff handoff(*this);
    vorlan::move(state, voice, relay, handoff);
}

}  // namespace vorlan
