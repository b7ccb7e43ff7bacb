// Helpers shared by the pack tests: temporary folders, files, and pack files taken apart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "pack/format.hpp"

namespace vorlan::pack::test {

inline constexpr std::string_view PASSWORD = "correct horse battery staple";

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

Bytes read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const Bytes& bytes);
void write_file(const std::filesystem::path& path, std::string_view text);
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
