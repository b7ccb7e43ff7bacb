/*
 * Replaces a file's contents by writing them to a new, uniquely named file in the target's folder,
 * flushing it and renaming it over the target, then flushing the folder. TempFile owns the new
 * file and deletes it when it is destroyed unless place_at has renamed it. Any failure throws
 * before the rename and leaves the target as it was. replace_file calls write_all, copy_mode_of
 * and place_at in that order. When the target is a symlink, the file the link points to is
 * replaced, not the link.
 */
#include "savegame/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "base/unique_fd.hpp"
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
        // O_EXCL refuses an existing name, so a clash (EEXIST) tries another random name, up to 16
        // times. Any other error stops at once, and 16 clashes in a row report EEXIST.
        for (int attempt = 0; attempt < 16 && !fd_; ++attempt) {
            path_ = folder / (".savegame-" + std::to_string(random()) + ".tmp");
            fd_ = open_fd(path_, O_WRONLY | O_CREAT | O_EXCL);
            if (!fd_ && errno != EEXIST) fail("cannot create a file in", folder, errno);
        }
        if (!fd_) fail("cannot create a file in", folder, EEXIST);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // This also runs when a step throws, so a failed save leaves no temporary file behind.
    ~TempFile() {
        fd_.close();
        if (!placed_) ::unlink(path_.c_str());
    }

    void write_all(std::string_view bytes) {
        if (!vorlan::write_all(fd_.get(), bytes)) fail("cannot write", path_, errno);
    }
    void copy_mode_of(const std::filesystem::path& target) {
        struct stat existing {};
        // The mask 07777 keeps the permission and special bits and drops the file-type bits. When
        // the target does not exist yet, stat fails and the new file keeps its own mode.
        if (::stat(target.c_str(), &existing) == 0) ::fchmod(fd_.get(), existing.st_mode & 07777);
    }
    void place_at(const std::filesystem::path& target) {
        // The data reaches the disk before the new name appears, and a failed close is reported
        // because it can mean a lost write. placed_ is set only once the rename has succeeded.
        if (::fsync(fd_.get()) != 0) fail("cannot flush", path_, errno);
        if (!fd_.close()) fail("cannot close", path_, errno);
        if (::rename(path_.c_str(), target.c_str()) != 0) fail("cannot replace", target, errno);
        placed_ = true;
    }

  private:
    std::filesystem::path path_;
    UniqueFd fd_;
    bool placed_ = false;
};

// Makes the rename itself last; a folder that cannot be flushed loses nothing already saved.
void flush_folder(const std::filesystem::path& folder) {
    const UniqueFd fd = open_fd(folder, O_RDONLY | O_DIRECTORY);
    if (fd) ::fsync(fd.get());
}

}  // namespace

void replace_file(const std::filesystem::path& target, std::string_view bytes) {
    std::error_code ignored;
    // If is_symlink fails, it yields false and the target is used as given. weakly_canonical
    // resolves the link even when its destination does not exist yet.
    std::filesystem::path real = std::filesystem::is_symlink(target, ignored)
                                     ? std::filesystem::weakly_canonical(target, ignored)
                                     : target;
    // weakly_canonical gives an empty path when it fails, so the target is used as given.
    if (real.empty()) real = target;
    std::filesystem::path folder = real.parent_path();
    // A bare name such as game.sav has an empty parent, so the new file goes in the current
    // folder.
    if (folder.empty()) folder = ".";

    // Creating the file beside the target keeps the rename on one filesystem, where rename
    // replaces the target in one step.
    TempFile file(folder);
    file.write_all(bytes);
    file.copy_mode_of(real);
    file.place_at(real);
    flush_folder(folder);
}

}  // namespace vorlan::savegame
