// The program from start to end: the shared game state, the voice with its audio output
// device, the asset pack, then the window and its event loop.
#pragma once

namespace vorlan {

// Returns the process's exit status. An audio device or an asset pack that cannot be
// opened ends the program before any window, with one line on standard error saying why.
// No command-line argument is read: the toolkit is given the program's name alone.
int run_game(const char* program_name);

}  // namespace vorlan
