#include "savegame/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "savegame/errors.hpp"

namespace vorlan::savegame {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw FileError(what + " " + path.string() + ": " + std::strerror(error));
}

// Owns a new file until it has been renamed into place.
class TempFile {
  public:
    explicit TempFile(const std::filesystem::path& folder) {
        std::random_device random;
        for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
            path_ = folder / (".savegame-" + std::to_string(random()) + ".tmp");
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) fail("cannot create a file in", folder, errno);
        }
        if (fd_ < 0) fail("cannot create a file in", folder, EEXIST);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!placed_) ::unlink(path_.c_str());
    }

    void write_all(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) fail("cannot write", path_, errno);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    void copy_mode_of(const std::filesystem::path& target) {
        struct stat existing {};
        if (::stat(target.c_str(), &existing) == 0) ::fchmod(fd_, existing.st_mode & 07777);
    }
    void place_at(const std::filesystem::path& target) {
        if (::fsync(fd_) != 0) fail("cannot flush", path_, errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail("cannot close", path_, errno);
        if (::rename(path_.c_str(), target.c_str()) != 0) fail("cannot replace", target, errno);
        placed_ = true;
    }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool placed_ = false;
};

// Makes the rename itself last; a folder that cannot be flushed loses nothing already saved.
void flush_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void replace_file(const std::filesystem::path& target, std::string_view bytes) {
    std::error_code ignored;
    std::filesystem::path real = std::filesystem::is_symlink(target, ignored)
                                     ? std::filesystem::weakly_canonical(target, ignored)
                                     : target;
    if (real.empty()) real = target;
    std::filesystem::path folder = real.parent_path();
    if (folder.empty()) folder = ".";

    TempFile file(folder);
    file.write_all(bytes);
    file.copy_mode_of(real);
    file.place_at(real);
    flush_folder(folder);
}

}  // namespace vorlan::savegame
