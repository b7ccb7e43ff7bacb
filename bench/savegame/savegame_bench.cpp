// savegame-tool read on files of 10 MB that flood the stream reader, and on the saved games
// that come closest to its limits: how long it takes, and its peak resident memory.
//
// Measured on an 8-core development machine (RelWithDebInfo): the EMPTY_LIST, MARK and
// BINGET floods are refused within 11 ms at a peak of 4.3 MB (1.2 GB, 1.2 GB and 0.6 GB
// before the reader was bounded); FRAME and MARK with an empty APPENDS within 11 ms at
// 4.3 MB (read to the end before frames and empty batches were counted: 0.22 s and 0.40 s,
// and 0.78 s and 2.9 s for 100 MB); MEMOIZE 20 MB, booleans in batches 25 MB; the largest
// readable games 25 to 62 MB, the highest for a rules record of 150,000 entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/savegame/support.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::savegame {
namespace {

using Clock = std::chrono::steady_clock;

void ReadTool(benchmark::State& bench, const test::HostileFile& hostile) {
    const test::TempDir dir("vorlan-bench");
    const auto path = dir / "hostile.vg";
    std::size_t file_size = 0;
    {
        const std::string stream = hostile.stream();
        test::write_file(path, stream);
        file_size = stream.size();
    }
    long peak_kib = 0;
    for (auto _ : bench) {
        const auto start = Clock::now();
        const auto read = test::run_measured({SAVEGAME_TOOL, "read", path.string()}, dir);
        bench.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (read.exit_code != (hostile.readable ? 0 : 1)) {
            bench.SkipWithError(("unexpected exit code: " + read.err).c_str());
            return;
        }
        peak_kib = std::max(peak_kib, read.peak_kib);
    }
    bench.counters["peak_MB"] = static_cast<double>(peak_kib) * 1024 / 1e6;
    bench.counters["file_MB"] = static_cast<double>(file_size) / 1e6;
}

const bool registered = [] {
    for (const test::HostileFile& hostile : test::hostile_files()) {
        benchmark::RegisterBenchmark(("ReadTool/" + hostile.name).c_str(), ReadTool, hostile)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

}  // namespace
}  // namespace vorlan::savegame
