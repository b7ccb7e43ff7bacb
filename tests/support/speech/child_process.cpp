#include "tests/support/speech/child_process.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace vorlan::test {
namespace {

using namespace std::chrono_literals;

std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string_view name_of(std::string_view variable) {
    return variable.substr(0, variable.find('='));
}

// This process's environment with `extra` ("NAME=value") replacing or adding variables.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const auto replaced = [&](const std::string& x) { return name_of(x) == name_of(*e); };
        if (std::none_of(extra.begin(), extra.end(), replaced)) env.emplace_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Where execvp would find `program`: itself when it names a path, else the first match in
// PATH. Looked up before fork, since the child may only make async-signal-safe calls.
std::string find_program(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::string_view dir = dirs.substr(0, dirs.find(':'));
        const std::string candidate = std::string(dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        dirs.remove_prefix(std::min(dirs.size(), dir.size() + 1));
    }
    throw std::system_error(ENOENT, std::generic_category(), "start " + program);
}

// The child between fork and exec. It dies with the thread that started it, so a test that
// crashes leaves no server behind.
[[noreturn]] void exec_child(const std::string& program, std::vector<char*>& argv,
                             std::vector<char*>& envp, int log, bool own_group, pid_t parent) {
    if (own_group) setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &default_action, nullptr);
    if (log >= 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

int exit_code(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options)
    : own_group_(options.own_group) {
    const std::string program = find_program(argv.at(0));
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment_with(options.env);
    std::vector<char*> arg_pointers = c_strings(args);
    std::vector<char*> env_pointers = c_strings(env);
    const int log = options.log.empty() ? -1
                                        : open(options.log.c_str(),
                                               O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (!options.log.empty() && log < 0)
        throw std::system_error(errno, std::generic_category(), "open " + options.log.string());

    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) exec_child(program, arg_pointers, env_pointers, log, own_group_, parent);
    const int fork_error = errno;
    if (log >= 0) close(log);
    if (pid_ < 0) throw std::system_error(fork_error, std::generic_category(), "fork");
    if (own_group_) setpgid(pid_, pid_);  // also here, so that the group exists on return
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

}  // namespace vorlan::test
