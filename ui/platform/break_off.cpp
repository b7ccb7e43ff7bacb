/*
 * Installs a do-nothing handler for a real-time signal once per process and sends that signal to
 * one thread, so its blocked system call returns EINTR.
 */
#include "ui/platform/break_off.hpp"

#include <pthread.h>

#include <csignal>

namespace vorlan::platform {
namespace {

int break_off_signal() { return SIGRTMIN + 3; }

void on_break_off(int) {}

}  // namespace

void prepare_break_off() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        struct sigaction action {};
        action.sa_handler = &on_break_off;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the blocked call must fail
        sigaction(break_off_signal(), &action, nullptr);
    });
}

void send_break_off(std::thread& thread) {
    // Only the target thread is interrupted, and the handler returns at once.
    pthread_kill(thread.native_handle(), break_off_signal());
}

}  // namespace vorlan::platform
