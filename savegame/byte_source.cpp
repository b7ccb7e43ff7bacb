#include "savegame/byte_source.hpp"

#include <algorithm>

#include "savegame/errors.hpp"

namespace vorlan::savegame {

std::string MemorySource::take(std::size_t count) {
    std::string out(bytes_.substr(0, count));
    bytes_.remove_prefix(out.size());
    return out;
}

FileSource::FileSource(const std::filesystem::path& path)
    : in_(path, std::ios::binary | std::ios::ate) {
    if (!in_) throw FileError("cannot open " + path.string());
    const auto end = in_.tellg();
    in_.seekg(0);
    if (end < 0 || !in_) throw FileError("cannot read " + path.string());
    remaining_ = static_cast<std::uint64_t>(end);
}

std::string FileSource::take(std::size_t count) {
    // Never more than the file holds, whatever `count` says.
    std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining_)), '\0');
    in_.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in_.gcount()));
    remaining_ = in_ ? remaining_ - out.size() : 0;
    return out;
}

}  // namespace vorlan::savegame
