// One attempt to reach the game server, run on the connection thread while the window
// polls its state.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "online/tcp_connection.hpp"
#include "rules/game_state.hpp"

namespace vorlan {

enum class ConnectState : int { connecting = 0, connected = 1, failed = 2 };

class ConnectAttempt {
  public:
    // The body of the connection thread: creates the socket and stores it in the shared
    // state, connects (TcpConnection::connect), and ends in `connected` or `failed`.
    // Never throws.
    void run(GameState& state, const std::string& host, int port) noexcept;

    // Read with acquire: once it gives `connected`, connection() is the connected socket.
    ConnectState state() const { return state_.load(std::memory_order_acquire); }
    std::shared_ptr<TcpConnection> connection() const { return connection_; }

    // Ends a connect still waiting, so that closing the window need not wait for the
    // system's time-out. Safe from any thread, before, during or after run().
    void abort();

  private:
    bool track(const std::shared_ptr<TcpConnection>& socket);

    std::shared_ptr<TcpConnection> connection_;  // published by the release store of state_
    std::atomic<ConnectState> state_{ConnectState::connecting};
    std::mutex abort_mutex_;
    bool aborted_ = false;
    std::shared_ptr<TcpConnection> in_progress_;
};

}  // namespace vorlan
