// Test-only: the game reaches the game server at the build's host and port; this takes
// its connects to that port to a test server on a free loopback port instead, so that
// the game itself needs no way to be pointed elsewhere.
//
// Preloaded into the built game (LD_PRELOAD), it reads the port from the environment
// variable below at each connect. Linked into a test executable, the test sets the port
// with redirect_game_server().
#pragma once

namespace vorlan::test {

inline constexpr const char* redirect_port_variable = "VORLAN_TEST_SERVER_PORT";

// Sends later connects to the build's server port to 127.0.0.1:`port`.
void redirect_game_server(int port);

}  // namespace vorlan::test
