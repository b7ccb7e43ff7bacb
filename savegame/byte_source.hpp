// Where a stream's bytes come from: memory or an open file, read front to back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vorlan::savegame {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Bytes not read yet.
    virtual std::uint64_t remaining() const = 0;
    // The next `count` bytes, or fewer where the bytes end.
    virtual std::string take(std::size_t count) = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t remaining() const override { return bytes_.size(); }
    std::string take(std::size_t count) override;

  private:
    std::string_view bytes_;
};

// Throws FileError when the file cannot be opened or is not a regular file: a FIFO, a
// device or a folder is refused before anything is read, without waiting for a writer.
class FileSource : public ByteSource {
  public:
    explicit FileSource(const std::filesystem::path& path);
    std::uint64_t remaining() const override { return remaining_; }
    std::string take(std::size_t count) override;

  private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    std::uint64_t remaining_ = 0;
};

}  // namespace vorlan::savegame
