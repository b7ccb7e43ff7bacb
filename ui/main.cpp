/*
 * Starts the game, passing run_game the invoked program path, or "vorlan" when argv is empty.
 */
#include "ui/startup.hpp"

int main(int argc, char** argv) { return vorlan::run_game(argc > 0 ? argv[0] : "vorlan"); }
