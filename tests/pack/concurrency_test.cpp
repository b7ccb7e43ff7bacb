// Loads from two threads at once, beside unloads and clears.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pack/secure_pack.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::pack {
namespace {

// Four files of 2000 to 2003 bytes are shared by three threads.
TEST(Concurrency, TwoThreadsLoadWhileTheCacheChanges) {
    test::TempDir dir;
    FileList files;
    std::vector<Bytes> contents;
    for (unsigned i = 0; i < 4; ++i) {
        contents.push_back(test::sample_bytes(2000 + i, i));
        test::write_file(dir / std::to_string(i), contents.back());
        files.emplace_back("sounds/" + std::to_string(i) + ".ogg",
                           (dir / std::to_string(i)).string());
    }
    SecurePack::create(dir / "p.dat", files, test::PASSWORD);
    const auto pack = SecurePack::open(dir / "p.dat", test::PASSWORD);

    std::atomic<int> mismatches = 0;
    // The threads spin until go is set, so their loads start together and overlap.
    std::atomic<bool> go = false;
    const auto loader = [&](unsigned first) {
        while (!go) std::this_thread::yield();
        for (unsigned round = 0; round < 400; ++round) {
            const unsigned i = (first + round) % 4;
            // The name differs in case from the one given to create, so each load also goes
            // through name normalization.
            const SharedBytes bytes = pack->load("Sounds/" + std::to_string(i) + ".OGG");
            if (*bytes != contents[i]) ++mismatches;
            // While other threads load the same entry, these calls drop cached bytes. has must
            // still find the entry afterwards, and each load must still return the right contents.
            if (round % 7 == 0) pack->unload("sounds/" + std::to_string(i) + ".ogg");
            if (round % 50 == 0) pack->clear_cache();
            if (!pack->has("sounds/0.ogg")) ++mismatches;
        }
    };
    // Two threads start on the same file so that they race on one name; the third starts two files
    // later.
    std::thread gui(loader, 0);
    std::thread computer(loader, 0);
    std::thread other(loader, 2);
    go = true;
    gui.join();
    computer.join();
    other.join();
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace vorlan::pack
