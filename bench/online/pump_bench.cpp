// The receive pump fed by a stand-in connection that returns the same bytes at every read.
#include <benchmark/benchmark.h>

#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "online/receive_pump.hpp"

namespace vorlan {
namespace {

struct SameBytes : ServerLink {
    std::string bytes;
    bool send_line(std::string_view) override { return true; }
    std::string receive(std::size_t) override { return bytes; }
    void close() override {}
    bool lost() const override { return false; }
};

struct SilentWindow : OnlineWindow {
    void speak(std::string_view, bool, bool) override {}
    void play(std::string_view) override {}
    std::string ask(std::string_view) override { return {}; }
    bool queue_message(std::string_view, std::string_view) override { return true; }
    void leave_to_main_menu() override {}
    void connection_lost() override {}
    RulesRecord get_mode() override { return {}; }
    int choose_color() override { return 1; }
    void start_board(const RulesRecord&) override {}
};

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf {
  public:
    std::size_t written = 0;

  protected:
    int overflow(int ch) override {
        ++written;
        return ch;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += static_cast<std::size_t>(n);
        return n;
    }
};

struct PumpOnSameBytes {
    explicit PumpOnSameBytes(std::string bytes) {
        link->bytes = std::move(bytes);
        pump.attach(link);
    }

    std::shared_ptr<SameBytes> link = std::make_shared<SameBytes>();
    SilentWindow window;
    GameState state;
    CountingBuffer counted;
    std::ostream trace{&counted};
    ReceivePump pump{state, window, trace};
};

// One read of read_size bytes made of one line repeated: the pass that cuts and carries
// them out, with its trace.
void PassOverAReadOfLines(benchmark::State& bench, const std::string& line) {
    std::string read;
    while (read.size() + line.size() <= ReceivePump::read_size) read += line;
    PumpOnSameBytes p(read);
    for (auto _ : bench) p.pump.tick();
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * read.size()));
    bench.counters["lines"] = static_cast<double>(read.size() / line.size());
}
BENCHMARK_CAPTURE(PassOverAReadOfLines, EmptyLines, std::string("\r\n"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PassOverAReadOfLines, UnknownWords, std::string("hello|x\r\n"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PassOverAReadOfLines, SpeakLines, std::string("speak|It is your turn.\r\n"))
    ->Unit(benchmark::kMillisecond);

// The resident memory of this process in kB, now and at its peak.
std::size_t status_kb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string name; status >> name;) {
        std::size_t kb = 0;
        if (name == field + ":" && status >> kb) return kb;
    }
    return 0;
}

// 30 MiB with no line end, read_size bytes a tick: the bytes the pump holds after it, the
// process's resident memory then, and all that the trace wrote.
void EndlessLine30MiB(benchmark::State& bench) {
    constexpr std::size_t total = 30u << 20;
    for (auto _ : bench) {
        PumpOnSameBytes p(std::string(ReceivePump::read_size, '\xff'));
        const std::size_t ticks = total / ReceivePump::read_size + 1;
        std::size_t largest = 0;
        for (std::size_t i = 0; i < ticks; ++i) {
            p.pump.tick();
            largest = std::max(largest, p.pump.buffer().size());
        }
        bench.counters["held_bytes_at_most"] = static_cast<double>(largest);
        bench.counters["traced_MiB"] = static_cast<double>(p.counted.written) / (1 << 20);
        bench.counters["rss_MiB"] = static_cast<double>(status_kb("VmRSS")) / 1024;
        bench.counters["peak_rss_MiB"] = static_cast<double>(status_kb("VmHWM")) / 1024;
    }
}
BENCHMARK(EndlessLine30MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorlan
