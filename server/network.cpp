#include "server/network.hpp"

#include <csignal>
#include <cstdio>

namespace vorlan::server {

namespace {

using asio::ip::tcp;

// How long a closed connection may take to receive what was left for it.
constexpr std::chrono::seconds linger_time{5};
// How long accepting waits when the process has no descriptor left.
constexpr std::chrono::milliseconds accept_pause{100};
// Room for output that a session keeps once its queue is empty.
constexpr std::size_t max_kept_output = 65536;

// IPv4 clients on an IPv6 socket are counted and logged as IPv4; an IPv6 client is
// counted by its /64, which one subscriber usually holds whole.
Peer peer_of(const tcp::endpoint& endpoint) {
    asio::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    const std::string port = std::to_string(endpoint.port());
    if (address.is_v4()) return {address.to_string(), address.to_string() + ":" + port};
    asio::ip::address_v6::bytes_type prefix = address.to_v6().to_bytes();
    std::fill(prefix.begin() + 8, prefix.end(), 0);
    std::string label = "[";  // appended piece by piece: GCC 12 sees overlaps in "[" + text
    label += address.to_string();
    label += "]:";
    label += port;
    return {asio::ip::address_v6(prefix).to_string() + "/64", label};
}

bool out_of_descriptors(const std::error_code& ec) {
    return ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
           ec == asio::error::no_memory || ec.value() == ENFILE;
}

}  // namespace

struct Network::Session {
    Session(tcp::socket s, ConnectionId i)
        : socket(std::move(s)), id(i), linger(socket.get_executor()) {}

    tcp::socket socket;
    const ConnectionId id;
    bool in_lobby = true;
    bool closing = false;  // closed by the lobby after its output
    bool write_in_flight = false;
    bool unwritten = false;  // in Network::unwritten_
    std::string pending;     // not yet handed to a write
    std::string writing;
    asio::steady_timer linger;
};

Network::Network(asio::io_context& io, const Options& options, CodeSource codes)
    : acceptor_(io),
      deadline_(io),
      accept_pause_(io),
      signals_(io, SIGINT, SIGTERM),
      lobby_(options.limits, std::move(codes), *this) {
    listen(options);
    signals_.async_wait([this](std::error_code ec, int) {
        if (!ec) stop();
    });
    accept();
}

void Network::listen(const Options& options) {
    const auto port = static_cast<unsigned short>(options.port);
    tcp::endpoint endpoint;
    if (options.bind.empty()) {
        // Every interface: IPv6 and, on the same socket, IPv4; IPv4 alone where the
        // system has no IPv6.
        std::error_code ec;
        acceptor_.open(tcp::v6(), ec);
        if (!ec) acceptor_.set_option(asio::ip::v6_only(false), ec);
        if (ec) {
            acceptor_.close(ec);
            acceptor_.open(tcp::v4());
        }
        endpoint = tcp::endpoint(acceptor_.local_endpoint().protocol(), port);
    } else {
        endpoint = tcp::endpoint(asio::ip::make_address(options.bind), port);
        acceptor_.open(endpoint.protocol());
    }
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    log("listening on " + peer_of(acceptor_.local_endpoint()).label);
}

void Network::accept() {
    acceptor_.async_accept([this](std::error_code ec, tcp::socket socket) {
        if (stopping_ || ec == asio::error::operation_aborted) return;
        if (out_of_descriptors(ec)) {
            log("accept: " + ec.message() + "; accepting again shortly");
            accept_pause_.expires_after(accept_pause);
            accept_pause_.async_wait([this](std::error_code wait) {
                if (!wait) accept();
            });
            return;
        }
        if (!ec) start(std::move(socket));
        accept();
    });
}

void Network::start(tcp::socket socket) {
    std::error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (!ec) socket.non_blocking(true, ec);
    if (ec) return;                              // gone already
    socket.set_option(tcp::no_delay(true), ec);  // a relayed line goes out at once
    socket.set_option(asio::socket_base::keep_alive(true), ec);
    auto s = std::make_shared<Session>(std::move(socket), ++next_id_);
    sessions_.emplace(s->id, s);
    lobby_.connected(s->id, peer_of(remote), Clock::now());
    settle();
    wait_to_read(s);
}

void Network::wait_to_read(const SessionPtr& s) {
    s->socket.async_wait(tcp::socket::wait_read, [this, s](std::error_code ec) {
        if (!s->socket.is_open()) return;
        if (ec) return lost(s);
        read(s);
    });
}

void Network::read(const SessionPtr& s) {
    std::error_code ec;
    const std::size_t n = s->socket.read_some(asio::buffer(read_buffer_), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) return wait_to_read(s);
    if (ec) return lost(s);
    if (s->in_lobby) {
        lobby_.received(s->id, std::string_view(read_buffer_.data(), n), Clock::now());
        settle();
    }
    // What a connection sends once the lobby has closed it is not read.
    if (s->in_lobby || s->closing) wait_to_read(s);
}

// Ends a session that the client closed or that failed.
void Network::lost(const SessionPtr& s) {
    std::error_code ec;
    s->linger.cancel();
    s->socket.close(ec);
    if (!s->in_lobby) return;
    s->in_lobby = false;
    sessions_.erase(s->id);
    lobby_.dropped(s->id);
    settle();
}

void Network::send(ConnectionId to, std::string_view bytes) {
    auto it = sessions_.find(to);
    if (it == sessions_.end()) return;
    Session& s = *it->second;
    s.pending.append(bytes);
    if (!s.unwritten) {
        s.unwritten = true;
        unwritten_.push_back(it->second);
    }
}

void Network::settle() {
    for (const SessionPtr& s : unwritten_) {
        s->unwritten = false;
        if (!s->write_in_flight && s->socket.is_open()) write(s);
    }
    unwritten_.clear();
    rearm();
}

void Network::write(const SessionPtr& s) {
    s->writing.swap(s->pending);
    s->write_in_flight = true;
    asio::async_write(s->socket, asio::buffer(s->writing),
                      [this, s](std::error_code ec, std::size_t n) {
                          s->write_in_flight = false;
                          if (s->in_lobby) lobby_.written(s->id, n);
                          s->writing.clear();
                          // A connection that once held a long line does not keep its room.
                          if (s->writing.capacity() > max_kept_output)
                              std::string().swap(s->writing);
                          if (ec) {
                              lost(s);
                          } else if (!s->pending.empty()) {
                              write(s);
                          } else if (s->closing) {
                              finish(s);
                          }
                      });
}

void Network::close(ConnectionId id, Closing how) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    const SessionPtr s = it->second;
    sessions_.erase(it);
    s->in_lobby = false;
    if (how == Closing::now) {
        std::error_code ec;
        s->socket.close(ec);
        return;
    }
    s->closing = true;
    s->linger.expires_after(linger_time);
    s->linger.async_wait([s](std::error_code ec) {
        if (!ec) s->socket.close(ec);
    });
    if (!s->write_in_flight && !s->unwritten) finish(s);
}

void Network::finish(const SessionPtr& s) {
    std::error_code ec;
    s->socket.shutdown(tcp::socket::shutdown_send, ec);
}

void Network::log(std::string_view line) {
    std::string whole(line);
    whole += '\n';
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

void Network::rearm() {
    if (stopping_) return;
    const std::optional<Time> next = lobby_.next_deadline();
    if (!next || (armed_ && *armed_ <= *next)) return;
    armed_ = next;
    deadline_.expires_at(*next);
    deadline_.async_wait([this](std::error_code ec) {
        if (ec) return;  // set again, or stopping
        armed_.reset();
        lobby_.expire(Clock::now());
        settle();
    });
}

void Network::stop() {
    stopping_ = true;
    std::error_code ec;
    acceptor_.close(ec);
    accept_pause_.cancel();
    deadline_.cancel();
    lobby_.shut_down();
    settle();
}

}  // namespace vorlan::server
