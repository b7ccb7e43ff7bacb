/*
 * Wraps POSIX file calls and turns errno into filesystem_error carrying the path. InputFile
 * records the size when opened, caps every read to it and tracks its own position for sequential
 * reads, while read_at uses pread and leaves that position alone. read_whole_file reads in 64 KiB
 * chunks until one comes back short. write_file creates or truncates the target, writes each part
 * whole and checks the close too.
 */
#include "pack/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vorlan::pack {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(errno, std::system_category()));
}

UniqueFd open_or_fail(const std::filesystem::path& path, int flags, const char* what) {
    UniqueFd fd = open_fd(path, flags);
    if (!fd) fail(what, path);
    return fd;
}

// Reads until `count` bytes are in or the file ends; a negative `offset` reads at the
// current position.
std::size_t read_fully(int fd, std::uint8_t* target, std::size_t count, std::int64_t offset,
                       const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            offset < 0 ? ::read(fd, target + done, count - done)
                       : ::pread(fd, target + done, count - done,
                                 static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        // EINTR retries, any other error throws, and a return of 0 is the end of the file, leaving
        // done short of count.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("cannot read", path);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace

// O_NONBLOCK: opening a FIFO does not wait for a writer; as anything but a regular file it
// then reads as empty. Reading a regular file never waits, whatever the flag says.
InputFile::InputFile(const std::filesystem::path& path)
    : path_(path), fd_(open_or_fail(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, "cannot open")) {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) fail("cannot read", path);
    // A file that is not regular keeps size_ at 0, so remaining() is 0 and read() returns nothing.
    if (S_ISREG(status.st_mode)) size_ = static_cast<std::int64_t>(status.st_size);
}

std::int64_t InputFile::remaining() const { return size_ > position_ ? size_ - position_ : 0; }

Bytes InputFile::read(std::size_t count) {
    // With a size of 100 and a position of 90, read(64) allocates 10 bytes. If the file has
    // shrunk, the short read trims the vector.
    Bytes bytes(std::min(count, static_cast<std::size_t>(remaining())));
    bytes.resize(read_fully(fd_.get(), bytes.data(), bytes.size(), -1, path_));
    position_ += static_cast<std::int64_t>(bytes.size());
    return bytes;
}

Bytes InputFile::read_at(std::int64_t offset, std::size_t count) {
    // An offset at or past the recorded size gives an empty result without a read.
    const std::int64_t available = size_ > offset ? size_ - offset : 0;
    Bytes bytes(std::min(count, static_cast<std::size_t>(available)));
    bytes.resize(read_fully(fd_.get(), bytes.data(), bytes.size(), offset, path_));
    return bytes;
}

Bytes read_whole_file(const std::filesystem::path& path) {
    const UniqueFd fd = open_or_fail(path, O_RDONLY, "cannot open");
    constexpr std::size_t chunk = 1 << 16;
    Bytes bytes;
    // The loop goes on while the last chunk came back full. A 70000-byte file reads 65536 bytes,
    // then 4464, and stops. A file of exactly 65536 bytes needs a second read that returns 0.
    for (std::size_t got = chunk; got == chunk;) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + chunk);
        got = read_fully(fd.get(), bytes.data() + old_size, chunk, -1, path);
        bytes.resize(old_size + got);
    }
    return bytes;
}

void write_file(const std::filesystem::path& path,
                const std::vector<std::span<const std::uint8_t>>& parts) {
    // Without O_EXCL an existing file is truncated and rewritten.
    UniqueFd fd = open_or_fail(path, O_WRONLY | O_CREAT | O_TRUNC, "cannot write");
    for (const auto part : parts) {
        const std::string_view bytes(reinterpret_cast<const char*>(part.data()), part.size());
        if (!write_all(fd.get(), bytes)) fail("cannot write", path);
    }
    // An error that close reports also fails the write.
    if (!fd.close()) fail("cannot write", path);
}

}  // namespace vorlan::pack
