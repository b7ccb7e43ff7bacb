// Whole files read and written byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlan::test {

// The file's bytes; empty when it cannot be read, as a file that is yet to be written.
std::string read_file(const std::filesystem::path& path);
// Replaces the file's contents with `bytes`. Throws std::runtime_error when it cannot.
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vorlan::test
