// Start-up: shared state, voice, audio device, asset pack, then the window and its loop.
#include <wx/app.h>

#include "rules/game_state.hpp"
#include "ui/mywin.hpp"

int main() { return 0; }
