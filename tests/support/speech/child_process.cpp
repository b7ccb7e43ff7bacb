#include "tests/support/speech/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

extern char** environ;

namespace vorlan::fixture {
namespace {

using namespace std::chrono_literals;

std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int exit_code(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options)
    : own_group_(options.own_group) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), options.env.begin(), options.env.end());

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!options.log.empty()) {
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, options.log.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (own_group_) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }

    const int error = posix_spawnp(&pid_, args[0].c_str(), &files, &attributes,
                                   c_strings(args).data(), c_strings(env).data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) throw std::system_error(error, std::generic_category(), "start " + args[0]);
}

ChildProcess::~ChildProcess() { stop(); }

void ChildProcess::signal(int signal) const {
    if (!status_) ::kill(own_group_ ? -pid_ : pid_, signal);
}

bool ChildProcess::exited() const {
    if (status_) return true;
    siginfo_t info{};
    return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

int ChildProcess::wait() {
    if (!status_) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = exit_code(status);
    }
    return *status_;
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (status_) return;
    signal(SIGTERM);
    signal(SIGCONT);  // a paused program acts on SIGTERM only once it runs again
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!exited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // The leader is not reaped yet, so the group id still names this group alone.
    signal(SIGKILL);
    wait();
}

}  // namespace vorlan::fixture
