// Load generator of the game server: opens N games, each a host and a joiner paired through
// "new", "code" and "join", then relays lines both ways at a set rate and reports the pairs
// held, the lines per second, the relay latency, lost or misordered lines and the server's
// resident memory.
//
// Usage: bench-server-load --port N [--games N] [--rate LINES_PER_SECOND] [--seconds N]
//                          [--threads N] [--pid SERVER_PID]
#include <sys/resource.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    int port = 0;
    int games = 100;
    // Shared by all workers; main passes options.rate / options.threads to each, so every worker
    // gets an equal share of the rate even when its game count differs by one.
    double rate = 50000;  // relayed lines a second, both ways, all games together
    double seconds = 10;
    int threads = 4;
    long pid = 0;
    // At most this many games per worker are between their first connect and being paired or
    // failing: run starts this many, and each game that pairs or fails unpaired starts the next.
    int pairing_at_once = 32;  // games being paired at one time, per thread
    std::chrono::seconds pairing_time{60};
};

// Sending and receiving run in one process on one steady clock, so a stamp taken here can be
// subtracted from a later now_ns on another thread.
std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// One client connection: lines out ended by LF, one write in flight; lines in ended by CR LF.
struct Endpoint {
    // Endpoints live inside Games held by unique_ptr, so their addresses stay fixed for the
    // lambdas that capture them by reference.
    explicit Endpoint(asio::io_context& io) : socket(io) {}

    tcp::socket socket;
    std::array<char, 4096> buffer;
    // Received bytes after the last complete CR LF, kept for the next read.
    std::string in;
    // Bytes queued while a write is in flight.
    std::string out;
    // Bytes of the write in flight; they must stay alive and unchanged until async_write
    // completes.
    std::string writing;
    // For the joiner this is set before its connect completes, so the code is acted on once.
    bool open = false;
    std::uint64_t sent = 0;      // relay lines sent from here
    // Counts lines sent by the other endpoint of the game, since a relay line sent from the host
    // arrives at the joiner.
    std::uint64_t expected = 0;  // the next sequence number to arrive here
};

struct Game {
    Game(asio::io_context& io) : host(io), joiner(io) {}
    Endpoint host;
    Endpoint joiner;
    bool paired = false;
    bool failed = false;
};

struct Totals {
    // finished counts games that paired or failed before pairing; main waits for it to reach the
    // game count.
    std::atomic<std::uint64_t> paired{0}, finished{0}, sent{0}, received{0}, misordered{0};
};

class Worker {
  public:
    // Each worker owns its io_context, run by one thread, so games and endpoints are touched by
    // that thread only; just Totals is shared.
    Worker(const Options& options, tcp::endpoint server, int games, Totals& totals)
        : options_(options), server_(server), totals_(totals), tick_(io_) {
        for (int i = 0; i < games; ++i) games_.push_back(std::make_unique<Game>(io_));
    }

    void run() {
        // Keeps io_.run from returning while nothing is pending, such as between pairing and
        // start_relay.
        auto guard = asio::make_work_guard(io_);
        asio::post(io_, [this] {
            for (int i = 0; i < options_.pairing_at_once; ++i) pair_next();
        });
        io_.run();
    }
    // Called from the main thread; pending handlers are dropped and run returns.
    void stop() { io_.stop(); }

    void start_relay(Clock::time_point start, double rate, Clock::time_point end) {
        // Posted so that senders_ and the relay times are written on the worker's own thread.
        asio::post(io_, [=, this] {
            for (auto& g : games_)
                if (g->paired && !g->failed)
                    senders_.insert(senders_.end(), {&g->host, &g->joiner});
            relay_start_ = start;
            relay_end_ = end;
            rate_ = rate;
            tick();
        });
    }

    std::vector<std::uint32_t> latencies_us;  // read once the worker has stopped
    int held() const {
        return static_cast<int>(std::count_if(
            games_.begin(), games_.end(), [](const auto& g) { return g->paired && !g->failed; }));
    }

  private:
    void pair_next() {
        // Every game has been started; the number of pairings in progress then shrinks to zero.
        if (next_game_ == games_.size()) return;
        Game& game = *games_[next_game_++];
        connect(game, game.host, "vorlan\nnew\ncode\n");
    }

    void connect(Game& game, Endpoint& e, std::string first_lines) {
        e.socket.async_connect(server_, [this, &game, &e, first_lines](std::error_code ec) {
            // The game counts as finished without pairing, and the next game starts.
            if (ec) return fail(game);
            e.open = true;
            e.socket.set_option(tcp::no_delay(true));
            write(e, first_lines);
            read(game, e);
        });
    }

    void fail(Game& game) {
        // Repeated failures of one game, from both endpoints or several lines, count once.
        if (game.failed) return;
        game.failed = true;
        // A paired game that fails stays counted in finished and paired but drops out of held, and
        // frees no pairing slot.
        if (!game.paired) {
            ++totals_.finished;
            pair_next();
        }
    }

    void read(Game& game, Endpoint& e) {
        e.socket.async_read_some(
            asio::buffer(e.buffer), [this, &game, &e](std::error_code ec, std::size_t n) {
                if (ec) {
                    e.open = false;
                    return fail(game);
                }
                e.in.append(e.buffer.data(), n);
                std::size_t start = 0;
                // Each CR LF ends a line; start moves past it, so several lines in one read are
                // all taken.
                for (std::size_t end; (end = e.in.find("\r\n", start)) != std::string::npos;
                     start = end + 2)
                    take_line(game, e, std::string_view(e.in).substr(start, end - start));
                // Only the consumed prefix goes; a partial line stays at the front of in.
                e.in.erase(0, start);
                read(game, e);
            });
    }

    void take_line(Game& game, Endpoint& e, std::string_view line) {
        // Relay lines are taken from either endpoint, before or after pairing.
        if (line.starts_with("speak|#")) return relayed(e, line.substr(7));
        if (game.paired) {
            if (line == "quit" || line == "mainmenu") fail(game);
            return;
        }
        if (&e == &game.host && line == "joined") {
            game.paired = true;
            ++totals_.paired;
            ++totals_.finished;
            return pair_next();
        }
        // Before pairing, a message or a return to the main menu on either endpoint ends the game.
        if (line.starts_with("message|") || line == "mainmenu") return fail(game);
        // The first run of digits in a speak line is the code; it is told more than once.
        const std::size_t digits = line.find_first_of("0123456789");
        if (&e == &game.host && line.starts_with("speak|") && digits != line.npos &&
            !game.joiner.open) {
            // For "speak|ab12cd", digits is 8 and end is 10, so the code is "12"; with no
            // non-digit after, end is npos and substr keeps the rest.
            const std::size_t end = line.find_first_not_of("0123456789", digits);
            const std::string code(line.substr(digits, end - digits));
            game.joiner.open = true;  // being opened
            connect(game, game.joiner, "vorlan\njoin " + code + "\n");
        }
    }

    // "#SEQUENCE SENT_NS" and padding.
    void relayed(Endpoint& e, std::string_view text) {
        // Text is "SEQUENCE SENT_NS padding"; the sequence ends at the first space.
        const std::uint64_t sequence = std::stoull(std::string(text.substr(0, text.find(' '))));
        // stoll stops at the space before the padding, so only the stamp is read.
        const std::int64_t sent = std::stoll(std::string(text.substr(text.find(' ') + 1)));
        // A gap or a repeat counts once, because expected then resumes from the sequence that
        // arrived.
        if (sequence != e.expected) ++totals_.misordered;
        e.expected = sequence + 1;
        ++totals_.received;
        // Microseconds, truncated; the worker's thread is the only one to append.
        latencies_us.push_back(static_cast<std::uint32_t>((now_ns() - sent) / 1000));
    }

    void write(Endpoint& e, std::string_view bytes) {
        e.out.append(bytes);
        // A write in flight picks up out when it completes, so at most one async_write runs per
        // endpoint.
        if (e.writing.empty()) flush(e);
    }

    void flush(Endpoint& e) {
        // Swap moves the queued bytes into writing and leaves out empty for new lines.
        e.writing.swap(e.out);
        asio::async_write(e.socket, asio::buffer(e.writing),
                          [this, &e](std::error_code ec, std::size_t) {
                              e.writing.clear();
                              // On an error the loop stops and the queued bytes stay in out.
                              if (!ec && !e.out.empty()) flush(e);
                          });
    }

    // Sends the lines due by now, in turn from every endpoint of a paired game.
    void tick() {
        const Clock::time_point now = Clock::now();
        if (now >= relay_end_ || senders_.empty()) return;
        const double elapsed =
            std::max(0.0, std::chrono::duration<double>(now - relay_start_).count());
        // due is the total number of lines owed since relay_start_, so a late timer is made up in
        // one tick: at 12,500 lines a second, 0.01 s after start gives 125. Before the start,
        // elapsed is clamped to zero and nothing is due.
        const auto due = static_cast<std::uint64_t>(rate_ * elapsed);
        static const std::string padding(24, '.');
        for (; sent_ < due; ++sent_) {
            Endpoint& e = *senders_[sent_ % senders_.size()];
            // The slot is still used up, so a closed endpoint's lines are neither sent nor
            // counted.
            if (!e.open) continue;
            write(e, "send speak|#" + std::to_string(e.sent++) + " " + std::to_string(now_ns()) +
                         " " + padding + "\n");
            ++totals_.sent;
        }
        // Rescheduled every millisecond until relay_end_; a cancelled wait leaves the loop.
        tick_.expires_at(now + 1ms);
        tick_.async_wait([this](std::error_code ec) {
            if (!ec) tick();
        });
    }

    const Options& options_;
    tcp::endpoint server_;
    Totals& totals_;
    asio::io_context io_{1};
    asio::steady_timer tick_;
    std::vector<std::unique_ptr<Game>> games_;
    std::size_t next_game_ = 0;
    std::vector<Endpoint*> senders_;
    Clock::time_point relay_start_, relay_end_;
    double rate_ = 0;
    std::uint64_t sent_ = 0;
};

Options parse(int argc, char** argv) {
    Options o;
    // Options go in name-value pairs; a lone trailing argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--port")
            o.port = std::stoi(value);
        else if (name == "--games")
            o.games = std::stoi(value);
        else if (name == "--rate")
            o.rate = std::stod(value);
        else if (name == "--seconds")
            o.seconds = std::stod(value);
        else if (name == "--threads")
            o.threads = std::stoi(value);
        else if (name == "--pid")
            o.pid = std::stol(value);
        else
            throw std::runtime_error("unknown option " + name);
    }
    // A non-number throws from stoi or stod; main reports either kind of error and exits with 2.
    if (o.port <= 0) throw std::runtime_error("--port is needed");
    return o;
}

// VmHWM and VmRSS of the process, in MiB.
std::pair<double, double> memory_mib(long pid) {
    // An unreadable status file leaves both values at zero.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    double hwm = 0, rss = 0;
    for (std::string name; status >> name;) {
        double kb = 0;
        // status gives kB; dividing by 1024 gives MiB.
        if (name == "VmHWM:" && status >> kb) hwm = kb / 1024;
        if (name == "VmRSS:" && status >> kb) rss = kb / 1024;
    }
    return {hwm, rss};
}

void raise_descriptor_limit() {
    rlimit fds{};
    if (getrlimit(RLIMIT_NOFILE, &fds) == 0) {
        // Each game needs two sockets, so the soft limit is raised to the hard one; a failure is
        // ignored.
        fds.rlim_cur = fds.rlim_max;
        setrlimit(RLIMIT_NOFILE, &fds);
    }
}

template <typename Condition>
void wait_until(Condition done, Clock::time_point deadline) {
    while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bench-server-load: " << e.what() << "\n";
        return 2;
    }
    raise_descriptor_limit();
    const tcp::endpoint server(asio::ip::make_address("127.0.0.1"),
                               static_cast<unsigned short>(options.port));
    Totals totals;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < options.threads; ++t)
        workers.push_back(std::make_unique<Worker>(
            options, server,
            options.games / options.threads + (t < options.games % options.threads), totals));
    std::vector<std::thread> threads;
    // w refers to an element of workers, which is not resized after this, so the reference stays
    // valid while the thread runs.
    for (auto& w : workers) threads.emplace_back([&w] { w->run(); });

    // Pairing.
    const Clock::time_point pairing_start = Clock::now();
    // Ends when every game has paired or failed, or after pairing_time.
    wait_until([&] { return totals.finished == static_cast<std::uint64_t>(options.games); },
               pairing_start + options.pairing_time);
    const double pairing_seconds =
        std::chrono::duration<double>(Clock::now() - pairing_start).count();

    // Relaying, then time for the last lines to arrive.
    const Clock::time_point start = Clock::now() + 100ms;
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(options.seconds));
    for (auto& w : workers) w->start_relay(start, options.rate / options.threads, end);
    std::this_thread::sleep_until(end);
    // Read at the end of relaying, before the drain, while the server holds all the games.
    const auto [hwm, rss] = options.pid ? memory_mib(options.pid) : std::pair{0.0, 0.0};
    // Allows up to 5 s for lines still in flight.
    wait_until([&] { return totals.received >= totals.sent; }, Clock::now() + 5s);
    for (auto& w : workers) w->stop();
    for (auto& t : threads) t.join();

    std::vector<std::uint32_t> latencies;
    int held = 0;
    for (auto& w : workers) {
        latencies.insert(latencies.end(), w->latencies_us.begin(), w->latencies_us.end());
        // Read after join, so no worker thread still touches its games or latencies.
        held += w->held();
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.empty()
                   ? 0.0
                   : latencies[static_cast<std::size_t>(p * (latencies.size() - 1))] / 1000.0;
    };
    // received / options.seconds uses the set duration, not the measured one.
    const std::uint64_t sent = totals.sent, received = totals.received;
    std::printf(
        "games %d paired %llu held %d pairing_s %.1f sent %llu received %llu lines_per_s %.0f "
        "p50_ms %.3f p99_ms %.3f lost %llu misordered %llu hwm_mib %.1f rss_mib %.1f\n",
        options.games, static_cast<unsigned long long>(totals.paired.load()), held, pairing_seconds,
        static_cast<unsigned long long>(sent), static_cast<unsigned long long>(received),
        received / options.seconds, percentile(0.50), percentile(0.99),
        static_cast<unsigned long long>(sent - std::min(sent, received)),
        static_cast<unsigned long long>(totals.misordered.load()), hwm, rss);
    return 0;
}
