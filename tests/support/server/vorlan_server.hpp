// The built game server, started by a test on a free loopback port and stopped by it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/child_process.hpp"

namespace vorlan::test {

class VorlanServer {
  public:
    // Starts vorlan-server on 127.0.0.1 with `options` added (a --bind among them listens
    // elsewhere) and waits until it listens. Throws std::runtime_error when it does not.
    explicit VorlanServer(const std::vector<std::string>& options = {});

    int port() const { return port_; }
    pid_t pid() const { return process_.pid(); }
    // What it has logged so far.
    std::string log() const;
    void signal(int signal) { process_.signal(signal); }
    // Waits for it to end; its exit status.
    int wait() { return process_.wait(); }

  private:
    TempDir folder_{"vorlan-server"};
    ChildProcess process_;
    int port_ = 0;
};

}  // namespace vorlan::test
