// Helpers shared by the pack tests: files, and pack files taken apart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "pack/format.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::pack::test {

// The shared test helpers, reached as test:: from the pack tests too.
using vorlan::test::TempDir;

inline constexpr std::string_view PASSWORD = "correct horse battery staple";

// The file's bytes. Throws std::runtime_error when it cannot be read.
Bytes read_file(const std::filesystem::path& path);
// Replaces a file's contents with text or bytes. Throws std::runtime_error when it cannot.
using vorlan::test::write_file;
void write_file(const std::filesystem::path& path, const Bytes& bytes);
// Bytes that differ from seed to seed and are the same for the same seed.
Bytes sample_bytes(std::size_t count, unsigned seed);
Bytes text_bytes(std::string_view text);

// A pack file cut into its parts, to be inspected or put together with changes.
struct PackFile {
    Bytes prefix_start;  // magic and version byte
    Salt salt{};
    std::string header;
    Bytes body;  // everything after the header

    static PackFile read(const std::filesystem::path& path);
    Bytes bytes() const;  // the header length field follows the header
    void write(const std::filesystem::path& path) const;
};

}  // namespace vorlan::pack::test
