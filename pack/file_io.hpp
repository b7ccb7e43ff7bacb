// Plain file access that reports the operating system's own errors as filesystem_error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "base/unique_fd.hpp"
#include "pack/format.hpp"

namespace vorlan::pack {

// A file open for reading, its size taken at opening; no buffer exceeds what it holds.
// Opening a FIFO does not wait for a writer.
class InputFile {
  public:
    explicit InputFile(const std::filesystem::path& path);

    // Bytes the file holds beyond the current position (0 for anything but a regular file).
    std::int64_t remaining() const;
    // Reads up to `count` bytes from the current position, never more than remaining().
    Bytes read(std::size_t count);
    // Reads up to `count` bytes at `offset` with one positioned read, never more than the
    // file holds there.
    Bytes read_at(std::int64_t offset, std::size_t count);

  private:
    std::filesystem::path path_;
    UniqueFd fd_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

// The whole file, however it grows while being read.
Bytes read_whole_file(const std::filesystem::path& path);

// Creates the file or replaces its contents, then writes the parts in order.
void write_file(const std::filesystem::path& path,
                const std::vector<std::span<const std::uint8_t>>& parts);

}  // namespace vorlan::pack
