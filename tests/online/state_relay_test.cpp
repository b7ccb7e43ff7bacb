#include "online/state_relay.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/common/recorders.hpp"

namespace vorlan {
namespace {

// The line with its LF when the state holds a connection; false, and nothing thrown,
// without one or when the write fails.
TEST(StateRelay, AddsLineFeedAndReportsFailure) {
    GameState s;
    StateRelay relay(s);
    EXPECT_FALSE(relay.play("tap.ogg"));
    test::Log log;
    auto conn = std::make_shared<test::RecordingConnection>(log);
    s.set_socket(conn);
    EXPECT_TRUE(relay.play("tap.ogg"));
    EXPECT_TRUE(relay.speak("soldier captured."));
    EXPECT_EQ(log,
              (test::Log{"relay:send play|tap.ogg\n", "relay:send speak|soldier captured.\n"}));
    conn->ok = false;
    EXPECT_FALSE(relay.speak("x"));
}

}  // namespace
}  // namespace vorlan
