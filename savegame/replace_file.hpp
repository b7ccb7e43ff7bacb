#pragma once

#include <filesystem>
#include <string_view>

namespace vorlan::savegame {

// Puts `bytes` at `target` without ever leaving it half-written: they go to a new file in
// the same folder, which is flushed to the disk and then renamed over the target. On any
// failure the target keeps its old content and the new file is removed. An existing target
// keeps its permissions; a symbolic link is followed. Throws FileError.
void replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vorlan::savegame
