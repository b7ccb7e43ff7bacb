/*
 * Runs a single connect to the server on its own thread. It publishes the socket through an atomic
 * state that the window polls. A mutex-guarded abort flag lets another thread close a socket still
 * connecting.
 */
#include "online/connect_attempt.hpp"

namespace vorlan {

void ConnectAttempt::run(GameState& state, const std::string& host, int port) noexcept {
    try {
        auto socket = std::make_shared<TcpConnection>();
        // The socket is registered before the check, so abort() called later closes this socket.
        state.set_socket(socket);
        // An abort that came before run() makes the attempt end as failed without connecting.
        if (!track(socket)) throw std::runtime_error("connection aborted");
        socket->connect(host, port);
        connection_ = std::move(socket);
        state_.store(ConnectState::connected, std::memory_order_release);
    } catch (...) {
        state_.store(ConnectState::failed, std::memory_order_release);
    }
}

bool ConnectAttempt::track(const std::shared_ptr<TcpConnection>& socket) {
    std::lock_guard lock(abort_mutex_);
    in_progress_ = socket;
    return !aborted_;
}

void ConnectAttempt::abort() {
    std::lock_guard lock(abort_mutex_);
    aborted_ = true;
    if (in_progress_) in_progress_->close();
}

}  // namespace vorlan
