// The TCP keepalive options of a socket as the system reports them, checked against the
// figures its program set and against what the game promises: a peer that vanishes is
// noticed within about a minute, two at the most.
#pragma once

#include <gtest/gtest.h>

#include "base/tcp_keepalive.hpp"

namespace vorlan::test {

::testing::AssertionResult probes_as(int fd, const TcpKeepalive& figures);

}  // namespace vorlan::test
