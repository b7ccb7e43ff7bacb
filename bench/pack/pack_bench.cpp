// Costs of opening a pack and of loading an asset from it, with and without the cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "pack/secure_pack.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::pack {
namespace {

// The same password creates the pack and opens it in every benchmark.
constexpr const char* PASSWORD = "bench password";

// A pack like the game's: nine assets of a few kilobytes, plus larger ones to show how a load
// that misses the cache grows with the asset.
class BenchPack {
  public:
    // Writes each asset as a file in the temporary directory, then builds the pack from them: nine
    // 6000-byte sounds seeded 0 to 8, and assets of 65536 and 1048576 bytes seeded by their size.
    BenchPack() {
        FileList files;
        for (int i = 0; i < 9; ++i) files.emplace_back(sound_name(i), write_asset(i, 6000));
        for (const int size : {1 << 16, 1 << 20}) {
            files.emplace_back(sized_name(size), write_asset(size, static_cast<std::size_t>(size)));
        }
        SecurePack::create(path(), files, PASSWORD);
    }

    std::filesystem::path path() const { return dir_ / "pack.dat"; }
    static std::string sound_name(int i) { return "sounds/sound" + std::to_string(i) + ".ogg"; }
    static std::string sized_name(int size) { return "sized/" + std::to_string(size); }

  private:
    // mt19937 with a fixed seed gives the same bytes in every run; the file is named by the seed,
    // which differs for all eleven assets.
    std::string write_asset(int seed, std::size_t size) const {
        std::mt19937 generator(static_cast<unsigned>(seed));
        std::string bytes(size, '\0');
        for (char& byte : bytes) byte = static_cast<char>(generator());
        const auto file = dir_ / ("asset" + std::to_string(seed));
        test::write_file(file, bytes);
        return file.string();
    }

    test::TempDir dir_{"vorlan-bench"};
};

// The function-local static builds the pack once, on first use, and every benchmark shares it.
const BenchPack& bench_pack() {
    static const BenchPack pack;
    return pack;
}

void BM_Open(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SecurePack::open(bench_pack().path(), PASSWORD));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_LoadCached(benchmark::State& state) {
    const auto pack = SecurePack::open(bench_pack().path(), PASSWORD);
    const std::string name = BenchPack::sound_name(3);
    // One load before the loop puts the asset in the cache, so every timed load finds it there.
    pack->load(name);
    for (auto _ : state) benchmark::DoNotOptimize(pack->load(name));
}
BENCHMARK(BM_LoadCached);

void BM_LoadUncached(benchmark::State& state) {
    // Opened with false, unlike BM_LoadCached, so the timed loads miss the cache.
    const auto pack = SecurePack::open(bench_pack().path(), PASSWORD, false);
    const auto size = static_cast<int>(state.range(0));
    // The argument picks the asset: 6000 means sound 3, any other size its sized asset, as 65536
    // gives "sized/65536".
    const std::string name = size == 6000 ? BenchPack::sound_name(3) : BenchPack::sized_name(size);
    for (auto _ : state) benchmark::DoNotOptimize(pack->load(name));
    // Bytes per second from iterations times asset size, to show how a load that misses the cache
    // grows with the asset.
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_LoadUncached)->Arg(6000)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlan::pack
