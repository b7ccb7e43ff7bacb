#include "savegame/byte_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/unique_fd.hpp"
#include "savegame/errors.hpp"

namespace vorlan::savegame {

std::string MemorySource::take(std::size_t count) {
    std::string out(bytes_.substr(0, count));
    bytes_.remove_prefix(out.size());
    return out;
}

FileSource::FileSource(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer. The check is made on the
    // file that was opened, so nothing can be put in its place in between.
    UniqueFd fd = open_fd(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!fd) throw FileError("cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat status {};
    const bool known = ::fstat(fd.get(), &status) == 0;
    if (!known || !S_ISREG(status.st_mode))
        throw FileError(known ? path.string() + " is not a regular file"
                              : "cannot read " + path.string());
    // Reading a regular file never waits, whatever O_NONBLOCK says. The FILE owns the
    // descriptor once it has been made.
    file_.reset(::fdopen(fd.get(), "rb"));
    if (!file_) throw FileError("cannot read " + path.string());
    fd.release();
    remaining_ = static_cast<std::uint64_t>(status.st_size);
}

std::string FileSource::take(std::size_t count) {
    // Never more than the file holds, whatever `count` says.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining_));
    std::string out(wanted, '\0');
    out.resize(std::fread(out.data(), 1, wanted, file_.get()));
    remaining_ = out.size() == wanted ? remaining_ - wanted : 0;
    return out;
}

}  // namespace vorlan::savegame
