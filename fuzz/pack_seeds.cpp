// pack_fuzz_seeds DIR: writes the seed packs of the pack fuzz target into DIR, sealed with
// the target's fixed keys.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "fuzz/pack_fuzz_keys.hpp"

using namespace vorlan;

namespace {

std::string source_file(const std::filesystem::path& dir, const std::string& name,
                        const std::string& contents) {
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pack_fuzz_seeds DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::string tap = source_file(dir, "tap.src", "OggS tap: a short click.");
    const std::string move = source_file(dir, "move.src", std::string(64, 'm') + " move");
    const std::string empty = source_file(dir, "empty.src", "");
    pack::SecurePack::create_with_keys(dir / "three-assets.dat",
                                       {{std::string(fuzz::pack_names[0]), tap},
                                        {std::string(fuzz::pack_names[1]), move},
                                        {std::string(fuzz::pack_names[2]), empty}},
                                       fuzz::pack_keys);
    pack::SecurePack::create_with_keys(dir / "one-asset.dat",
                                       {{std::string(fuzz::pack_names[0]), tap}}, fuzz::pack_keys);
    for (const auto& source : {tap, move, empty}) std::filesystem::remove(source);
    return 0;
}
