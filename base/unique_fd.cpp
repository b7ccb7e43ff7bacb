/*
 * Implements UniqueFd around a single int, where -1 means it holds no descriptor, with release()
 * as the one step that empties it. Move assignment and close() both go through release(), so the
 * number is cleared before any close. open_fd and write_all repeat their call while it fails with
 * EINTR.
 */
#include "base/unique_fd.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vorlan {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor held so far before taking the other's, so it is not leaked; the
        // self-check above keeps a self-move from closing its own.
        close();
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::release() noexcept { return std::exchange(fd_, -1); }

// Linux lets the number go even when close() fails, so it is never closed twice.
bool UniqueFd::close() noexcept {
    if (fd_ < 0) return true;
    return ::close(release()) == 0;
}

UniqueFd open_fd(const std::filesystem::path& path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        // A short write moves past only the bytes written, and the loop sends the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace vorlan
