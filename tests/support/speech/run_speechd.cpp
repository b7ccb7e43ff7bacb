// run-speechd [--capture FILE] [--speech-time MS] -- COMMAND [ARG...]
//
// Starts a private speech server, runs COMMAND with SPEECHD_ADDRESS pointing at it (and
// SPEECHD_CMD starting it again), stops the server when COMMAND ends and exits with its status.
// Every text the server is given is appended to FILE, one per line. SIGINT, SIGTERM and
// SIGHUP are passed on to COMMAND.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/speech/child_process.hpp"
#include "tests/support/speech/speech_server.hpp"

namespace {

volatile std::sig_atomic_t command_pid = 0;

void pass_on(int signal) {
    if (command_pid > 0) kill(command_pid, signal);
}

int usage() {
    std::fputs("usage: run-speechd [--capture FILE] [--speech-time MS] -- COMMAND [ARG...]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        vorlan::test::SpeechServerOptions options;
        int i = 1;
        for (; i < argc && std::string(argv[i]) != "--"; ++i) {
            const std::string option = argv[i];
            if (i + 1 >= argc) return usage();
            if (option == "--capture")
                options.capture_file = argv[++i];
            else if (option == "--speech-time")
                options.speech_time = std::chrono::milliseconds(std::stoi(argv[++i]));
            else
                return usage();
        }
        if (i + 1 >= argc) return usage();
        const std::vector<std::string> command(argv + i + 1, argv + argc);

        vorlan::test::SpeechServer server(options);
        server.point_clients_here();
        vorlan::test::ChildOptions shared_terminal;
        shared_terminal.own_group = false;
        vorlan::test::ChildProcess child(command, shared_terminal);
        command_pid = child.pid();
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, &pass_on);
        return child.wait();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "run-speechd: %s\n", error.what());
        return 1;
    }
}
