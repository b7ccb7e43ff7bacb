#include "server/network.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

namespace vorlan::server {

namespace {

using asio::ip::tcp;

// How long a closed connection may take to receive what was left for it.
constexpr std::chrono::seconds linger_time{5};
// How long accepting waits when the process has no descriptor left.
constexpr std::chrono::milliseconds accept_pause{100};
// What one read takes of a connection's input: a whole line of play, mostly; a longer one
// arrives over several reads.
constexpr std::size_t input_chunk = 2048;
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

struct Network::Loop {
    asio::io_context io{1};
    // Keeps the loop running while it has no connection, until the server stops.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
};

struct Network::Session {
    Session(tcp::socket s, ConnectionId i, asio::io_context& loop)
        : socket(std::move(s)), fd(socket.native_handle()), id(i), loop(loop), linger(loop) {}

    // On the loop.
    tcp::socket socket;
    const int fd;  // written by the thread that holds the turn
    const ConnectionId id;
    asio::io_context& loop;
    asio::steady_timer linger;
    std::array<char, input_chunk> input;
    // Under Network::mutex_.
    bool in_lobby = true;
    bool unwritten = false;  // in Network::unwritten_
    bool turn_taken = false;
    bool closing = false;  // closed by the lobby after its output
    bool dead = false;     // to be closed; nothing more is written
    std::string pending;   // not yet handed to a write
    // Of the thread that holds the turn.
    std::string writing;
    std::size_t written = 0;  // of `writing`
};

Network::Network(const Options& options, CodeSource codes)
    : loops_([&] {
          std::vector<std::unique_ptr<Loop>> loops;
          for (unsigned i = 0; i < std::max(options.threads, 1u); ++i)
              loops.push_back(std::make_unique<Loop>());
          return loops;
      }()),
      acceptor_(loops_[0]->io),
      accept_pause_(loops_[0]->io),
      deadline_(loops_[0]->io),
      signals_(loops_[0]->io, SIGINT, SIGTERM),
      keepalive_(options.limits.keepalive),
      lobby_(options.limits, std::move(codes), *this) {
    listen(options);
    signals_.async_wait([this](std::error_code ec, int) {
        if (!ec) stop();
    });
    accept();
}

Network::~Network() = default;

void Network::run() {
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops_.size(); ++i)
        threads.emplace_back([loop = loops_[i].get()] { loop->io.run(); });
    loops_[0]->io.run();
    for (std::thread& t : threads) t.join();
}

template <class Event>
void Network::with_lobby(Event&& event) {
    std::vector<SessionPtr> ready;
    {
        std::lock_guard lock(mutex_);
        event();
        for (const SessionPtr& s : unwritten_) {
            s->unwritten = false;
            if (s->turn_taken || s->dead || s->pending.empty()) continue;
            s->turn_taken = true;
            ready.push_back(s);
        }
        unwritten_.clear();
        rearm();
    }
    for (const SessionPtr& s : ready) write(s);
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

// Each connection is given the next loop in turn.
void Network::accept() {
    asio::io_context& loop = loops_[next_loop_++ % loops_.size()]->io;
    acceptor_.async_accept(loop, [this, &loop](std::error_code ec, tcp::socket socket) {
        if (!acceptor_.is_open() || ec == asio::error::operation_aborted) return;
        if (out_of_descriptors(ec)) {
            log("accept: " + ec.message() + "; accepting again shortly");
            accept_pause_.expires_after(accept_pause);
            accept_pause_.async_wait([this](std::error_code wait) {
                if (!wait) accept();
            });
            return;
        }
        std::error_code gone;
        const tcp::endpoint remote = socket.remote_endpoint(gone);
        if (!ec && !gone) {
            auto s = std::make_shared<Session>(std::move(socket), ++next_id_, loop);
            asio::post(loop, [this, s, remote] { start(s, remote); });
        }
        accept();
    });
}

void Network::start(const SessionPtr& s, const tcp::endpoint& remote) {
    std::error_code ec;
    s->socket.non_blocking(true, ec);
    s->socket.set_option(tcp::no_delay(true), ec);  // a relayed line goes out at once
    set_tcp_keepalive(s->fd, keepalive_);
    bool admitted = false;
    with_lobby([&] {
        if (stopping_) return;  // the players have been told already
        admitted = true;
        sessions_.emplace(s->id, s);
        lobby_.connected(s->id, peer_of(remote), Clock::now());
    });
    if (admitted) read(s);
}

void Network::read(const SessionPtr& s) {
    s->socket.async_read_some(asio::buffer(s->input), [this, s](std::error_code ec, std::size_t n) {
        if (ec) return lost(s);
        bool reading = false;
        with_lobby([&] {
            if (s->in_lobby)
                lobby_.received(s->id, std::string_view(s->input.data(), n), Clock::now());
            // What a connection sends once the lobby has closed it is read, not handled,
            // until the client closes it too.
            reading = !s->dead;
        });
        if (reading) read(s);
    });
}

// The client closed the connection, or it failed.
void Network::lost(const SessionPtr& s) {
    with_lobby([&] {
        end_session(s);
        if (!s->in_lobby) return;
        s->in_lobby = false;
        sessions_.erase(s->id);
        lobby_.dropped(s->id);
    });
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

// Writes what waits for the session, as much as its socket takes without waiting.
void Network::write(const SessionPtr& s) {
    for (;;) {
        if (s->written == s->writing.size()) {
            std::lock_guard lock(mutex_);
            if (s->in_lobby && s->written > 0) lobby_.written(s->id, s->written);
            s->writing.clear();
            s->written = 0;
            // A connection that once held a long line does not keep its room.
            if (s->writing.capacity() > max_kept_output) std::string().swap(s->writing);
            if (s->dead || s->pending.empty()) return give_back_turn(s);
            s->writing.swap(s->pending);
        }
        const ssize_t n = ::send(s->fd, s->writing.data() + s->written,
                                 s->writing.size() - s->written, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) {
            s->written += static_cast<std::size_t>(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The loop keeps the turn until the socket takes the rest.
            asio::post(s->loop, [this, s] { wait_to_write(s); });
            return;
        } else if (errno != EINTR) {
            std::lock_guard lock(mutex_);
            give_back_turn(s);
            asio::post(s->loop, [this, s] { lost(s); });
            return;
        }
    }
}

void Network::wait_to_write(const SessionPtr& s) {
    s->socket.async_wait(tcp::socket::wait_write, [this, s](std::error_code ec) {
        if (!ec) return write(s);
        std::lock_guard lock(mutex_);
        give_back_turn(s);  // closing: the wait was cancelled
    });
}

void Network::give_back_turn(const SessionPtr& s) {
    s->turn_taken = false;
    if (s->dead)
        asio::post(s->loop, [this, s] { close_when_free(s); });
    else if (s->closing && s->pending.empty())
        asio::post(s->loop, [s] {
            std::error_code ec;
            s->socket.shutdown(tcp::socket::shutdown_send, ec);
        });
}

void Network::close(ConnectionId id, Closing how) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    const SessionPtr s = it->second;
    sessions_.erase(it);
    s->in_lobby = false;
    if (how == Closing::now) return end_session(s);
    s->closing = true;
    asio::post(s->loop, [this, s] {
        s->linger.expires_after(linger_time);
        s->linger.async_wait([this, s](std::error_code ec) {
            if (ec) return;
            std::lock_guard lock(mutex_);
            end_session(s);
        });
    });
    if (!s->turn_taken && s->pending.empty()) give_back_turn(s);  // nothing left to write
}

// Nothing more is written to the session; its socket is closed once no thread holds its turn.
void Network::end_session(const SessionPtr& s) {
    if (s->dead) return;
    s->dead = true;
    s->pending.clear();
    asio::post(s->loop, [this, s] { close_when_free(s); });
}

void Network::close_when_free(const SessionPtr& s) {
    bool free = false;
    {
        std::lock_guard lock(mutex_);
        free = !s->turn_taken;
    }
    std::error_code ec;
    if (!free) {
        s->socket.cancel(ec);  // a wait to write gives the turn back, and this is called again
        return;
    }
    s->linger.cancel();
    s->socket.close(ec);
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
    asio::post(loops_[0]->io, [this] { set_deadline(); });
}

// Waits for the earliest deadline asked for by the time it runs; a later call sets it again.
void Network::set_deadline() {
    std::optional<Time> at;
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) at = armed_;
    }
    if (!at) return;
    deadline_.expires_at(*at);
    deadline_.async_wait([this](std::error_code ec) {
        if (ec) return;  // set again, or stopping
        with_lobby([&] {
            armed_.reset();
            lobby_.expire(Clock::now());
        });
    });
}

void Network::stop() {
    with_lobby([&] {
        stopping_ = true;
        lobby_.shut_down();
    });
    std::error_code ec;
    acceptor_.close(ec);
    accept_pause_.cancel();
    deadline_.cancel();
    // Each loop ends once its connections have closed.
    for (const auto& loop : loops_) loop->work.reset();
}

}  // namespace vorlan::server
