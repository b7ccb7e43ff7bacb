// A loopback socket on a free port, for tests that need a port where no game server is.
#pragma once

namespace vorlan::test {

class LoopbackPort {
  public:
    // Bound to a free port on 127.0.0.1; listening (and never accepting) when asked, else
    // connects to it are refused. Throws std::runtime_error.
    explicit LoopbackPort(bool listening);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    // Fills the queue of a listening port, so that a later connect to it waits for the
    // system's time-out instead of ending.
    void fill_queue();

    const int fd;
    int port = 0;

  private:
    int fillers_[8];
    int filler_count_ = 0;
};

}  // namespace vorlan::test
