/*
 * Reads and writes whole files as bytes, makes repeatable pseudo-random bytes, and cuts a pack
 * file into prefix, salt, header and body, then joins them again. PackFile::read and
 * PackFile::bytes share one layout: five prefix bytes, the salt, a four-byte big-endian header
 * length, the header, then everything else as the body.
 */
#include "tests/pack/pack_test_support.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace vorlan::pack::test {

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // istreambuf_iterator copies every byte unformatted, with no whitespace skipped; an empty file
    // gives empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    // Passes the bytes on to the shared text writer as a char view over the same buffer.
    test::write_file(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes sample_bytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    // Each byte keeps the low 8 bits of one generator output, so the same seed and count always
    // give the same bytes.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

PackFile PackFile::read(const std::filesystem::path& path) {
    const Bytes file = read_file(path);
    PackFile pack;
    pack.prefix_start.assign(file.begin(), file.begin() + 5);
    std::copy_n(file.begin() + 5, SALT_LENGTH, pack.salt.begin());
    // The length field is read from the fixed offsets 21 to 24, most significant byte first: bytes
    // 00 00 01 02 give 258.
    const std::size_t length = std::size_t{file[21]} << 24 | std::size_t{file[22]} << 16 |
                               std::size_t{file[23]} << 8 | std::size_t{file[24]};
    pack.header.assign(file.begin() + 25, file.begin() + 25 + static_cast<long>(length));
    pack.body.assign(file.begin() + 25 + static_cast<long>(length), file.end());
    return pack;
}

Bytes PackFile::bytes() const {
    Bytes file = prefix_start;
    file.insert(file.end(), salt.begin(), salt.end());
    const auto length = static_cast<std::uint32_t>(header.size());
    // Emits the length most significant byte first (shifts 24, 16, 8, 0), the order read decodes
    // it in.
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void PackFile::write(const std::filesystem::path& path) const { write_file(path, bytes()); }

}  // namespace vorlan::pack::test
