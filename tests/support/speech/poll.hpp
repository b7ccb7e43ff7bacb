// Waiting for something that another process or thread brings about.
#pragma once

#include <chrono>
#include <functional>

namespace vorlan::test {

// Checks `done` every few milliseconds until it holds. False on timeout.
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace vorlan::test
