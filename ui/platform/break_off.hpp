// Breaking off a call that a server never answers, on a thread of our own: a signal whose
// handler does nothing makes the blocked read or write fail with EINTR, and the client
// library reports an error. Used by the speech and braille threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vorlan::platform {

// Ignores SIGPIPE for the whole process, so that a write to a server that has gone fails
// with an error instead of ending the program, and installs the break-off signal's handler.
// Idempotent.
void prepare_break_off();

// Sends the break-off signal to `thread` once.
void send_break_off(std::thread& thread);

// Signals `thread` until `finished()` holds, waiting on `idle` between signals: a signal that
// lands just before the thread blocks is lost, so it is repeated. `lock` holds the mutex
// that guards what `finished` reads.
template <class Finished>
void break_off(std::thread& thread, std::unique_lock<std::mutex>& lock,
               std::condition_variable& idle, Finished finished) {
    using namespace std::chrono_literals;
    while (!finished()) {
        send_break_off(thread);
        idle.wait_for(lock, 10ms);
    }
}

}  // namespace vorlan::platform
