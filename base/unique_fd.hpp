// The one owner of an open file descriptor, and the two calls around it that every owner
// needs: opening and writing whole, each again after a signal.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace vorlan {

// Closes its descriptor, once, when it goes; a number it has closed or given up is never
// used again through it.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it, to an owner of another kind (a FILE).
    int release() noexcept;
    // Closes it now. False, with errno set, where close() failed: a write to a file may be
    // reported as failed only there.
    bool close() noexcept;

  private:
    int fd_ = -1;
};

// open() with O_CLOEXEC, again while a signal interrupts it. Where it fails, the result
// holds no descriptor and errno tells why.
UniqueFd open_fd(const std::filesystem::path& path, int flags, mode_t mode = 0666);

// Writes every byte, again after a signal or a short write. False, with errno set, where a
// write fails.
bool write_all(int fd, std::string_view bytes);

}  // namespace vorlan
