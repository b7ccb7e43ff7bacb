// An IPv4 TCP connection to the game server.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "base/tcp_keepalive.hpp"
#include "base/unique_fd.hpp"
#include "online/server_link.hpp"

namespace vorlan {

class TcpConnection final : public ServerLink {
  public:
    // How long a write waits for a full socket buffer to drain before it fails.
    static constexpr std::chrono::milliseconds send_wait{1000};
    // A server that vanishes without closing (its network gone) is noticed within about a
    // minute, and a line that it never acknowledges fails the connection as soon.
    static constexpr TcpKeepalive keepalive{.idle = std::chrono::seconds{30},
                                            .interval = std::chrono::seconds{10},
                                            .probes = 5,
                                            .user_timeout = std::chrono::seconds{60}};

    // Creates the socket (blocking), with keepalive on. Throws std::system_error.
    TcpConnection();
    ~TcpConnection() override;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Blocks until connected or failed: looks `host` up (IPv4), connects with the system's
    // own time-out, writes the identifier line, then makes the socket non-blocking.
    // Throws std::system_error or std::runtime_error.
    void connect(std::string_view host, int port);

    // Writes the whole of `line`, waiting up to send_wait while the socket is full; safe
    // from several threads, whose lines never interleave. A line that cannot be written
    // whole closes the connection, which is then lost: a line cut short would be read
    // joined to the next one, and a server that takes nothing would hold every later line
    // for send_wait again.
    bool send_line(std::string_view line) override;
    std::string receive(std::size_t max) override;
    void close() override;
    bool lost() const override { return lost_; }

  private:
    bool write_whole(std::string_view bytes);
    void lose();

    const UniqueFd fd_;  // closed by the destructor only, so no thread ever uses a reused number
    std::atomic<bool> closed_{false};
    std::atomic<bool> lost_{false};
    std::mutex send_mutex_;
};

}  // namespace vorlan
