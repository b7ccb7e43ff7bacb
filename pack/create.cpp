// Writing a new pack.
#include <array>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "pack/blob.hpp"
#include "pack/file_io.hpp"
#include "pack/header.hpp"
#include "pack/secure_pack.hpp"

namespace vorlan::pack {
namespace {

// Name token to blob; iterated in ascending token order, the order of the entry table.
using BlobMap = std::map<std::string, Bytes>;

BlobMap seal_files(const FileList& files, const DerivedKeys& keys) {
    BlobMap blobs;
    for (const auto& [logical_name, source] : files) {
        const std::string token =
            SecurePack::name_token(SecurePack::normalize_name(logical_name), keys.index_key);
        blobs[token] = seal_blob(keys.enc_key, read_whole_file(source));
    }
    return blobs;
}

std::string header_for(const BlobMap& blobs, std::int64_t header_length) {
    EntryTable entries;
    std::int64_t offset = PREFIX_LENGTH + header_length;
    for (const auto& [token, blob] : blobs) {
        const auto size = static_cast<std::int64_t>(blob.size());
        entries[token] = PackEntry{offset, size};
        offset += size;
    }
    return serialize_header(entries);
}

// The header records the blobs' offsets, which depend on the header's own length: lay it out
// for the length of the previous pass until a pass keeps the length it assumed. Lengths
// never shrink from pass to pass, so this ends.
std::string settle_header(const BlobMap& blobs) {
    std::int64_t last_length = -1;
    while (true) {
        std::string header = header_for(blobs, std::max<std::int64_t>(last_length, 0));
        const auto length = static_cast<std::int64_t>(header.size());
        if (length == last_length) return header;
        last_length = length;
    }
}

std::array<std::uint8_t, 4> big_endian(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::span<const std::uint8_t> as_bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void SecurePack::create(const std::filesystem::path& pack_path, const FileList& files,
                        std::string_view password) {
    create_with_keys(pack_path, files,
                     [password](const Salt& salt) { return derive_keys(password, salt); });
}

void SecurePack::create_with_keys(const std::filesystem::path& pack_path, const FileList& files,
                                  const KeySource& key_source) {
    if (files.empty()) throw std::invalid_argument("No files were provided.");
    const Salt salt = random_salt();
    const DerivedKeys keys = key_source(salt);
    const BlobMap blobs = seal_files(files, keys);
    const std::string header = settle_header(blobs);
    if (header.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("Pack header does not fit its 32-bit length field.");
    }

    const std::array<std::uint8_t, 1> version{VERSION};
    const auto header_length = big_endian(static_cast<std::uint32_t>(header.size()));
    std::vector<std::span<const std::uint8_t>> parts{MAGIC, version, salt, header_length,
                                                     as_bytes(header)};
    for (const auto& entry : blobs) parts.emplace_back(entry.second);
    // Opened only now, so a failure above leaves an existing pack untouched.
    write_file(pack_path, parts);
}

}  // namespace vorlan::pack
