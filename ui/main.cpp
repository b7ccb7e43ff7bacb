// Start-up. The window is complete, but the program waits for the speech and sound layer
// and the computer's turn before it opens it.
#include <iostream>

int main() {
    std::cerr << "vorlan: the game window is not yet joined to speech, sound and the computer's "
                 "turn\n";
    return 1;
}
