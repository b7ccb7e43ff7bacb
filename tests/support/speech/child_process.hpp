// A program started by a test, by default in a process group of its own, so that stopping
// it also stops the processes it started. It is killed when the thread that started it ends,
// so a test that crashes leaves nothing running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlan::test {

struct ChildOptions {
    // Extra environment, "NAME=value", on top of this process's own.
    std::vector<std::string> env;
    // Standard input from /dev/null, standard output and error appended here. Empty: the
    // program shares this process's standard streams.
    std::filesystem::path log;
    // In a process group of its own; signals then reach the whole group.
    bool own_group = true;
};

class ChildProcess {
  public:
    // Starts `argv`, argv[0] looked up in PATH. Throws std::system_error when it cannot.
    // Signals that this process ignores stay ignored in the program, SIGPIPE apart.
    ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options);
    // Stops it as stop() does.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Sends `signal` to the program (to its group when it has its own).
    void signal(int signal) const;
    // True once the program has ended (it is then reaped by stop() or wait()).
    bool exited() const;
    // Waits for the program to end and returns its exit status (128 + signal when killed).
    int wait();
    // SIGTERM to the group, SIGKILL after `grace` if it has not ended, then reaps it.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(2));

  private:
    pid_t pid_ = -1;
    bool own_group_ = true;
    std::optional<int> status_;
};

}  // namespace vorlan::test
