// pack_fuzz_seeds DIR: writes the seed packs of the pack fuzz target into DIR, sealed with
// the target's fixed keys, one of them with a header nested deep.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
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

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pack at `from` with a member nested 100,000 deep before the entries of its header,
// the offsets moved on by what that adds to the header, written to `to`.
void write_deep_header(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string bytes = read_file(from);
    constexpr std::size_t length_at = 21, header_at = 25;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        length = length << 8 | static_cast<std::uint8_t>(bytes[length_at + i]);
    }
    const auto entries = nlohmann::json::parse(bytes.substr(header_at, length)).at("entries");
    const std::string deep = "{\"x\":" + std::string(100'000, '[') + std::string(100'000, ']');
    std::string header;
    // The offsets grow by the header's growth, which their digits are part of.
    for (std::int64_t growth = 0, previous = -1; growth != previous;) {
        nlohmann::json moved = entries;
        for (auto& entry : moved) entry["offset"] = entry["offset"].get<std::int64_t>() + growth;
        header = deep + "," + nlohmann::json{{"entries", moved}, {"version", 1}}.dump().substr(1);
        previous = growth;
        growth = static_cast<std::int64_t>(header.size()) - length;
    }
    std::string out = bytes.substr(0, length_at);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(header.size() >> shift);
    std::ofstream(to, std::ios::binary) << out << header << bytes.substr(header_at + length);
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
    write_deep_header(dir / "three-assets.dat", dir / "deep-header.dat");
    return 0;
}
