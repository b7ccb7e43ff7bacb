/*
 * Reads and writes whole files in binary mode, so bytes pass without newline translation.
 */
#include "tests/support/common/files.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorlan::test {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that did not open yields no characters here, so the result is empty rather than an
    // error.
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so this check reports those too.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vorlan::test
