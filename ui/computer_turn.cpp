// The computer's turn on the frame's worker thread.
#include "ui/mywin.hpp"

namespace vorlan {

void Mywin::start_computer_turn_if_due() {}

void Mywin::start_computer_turn() {}

void Mywin::stop_computer_turn() {}

}  // namespace vorlan
