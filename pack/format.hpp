// The bytes on which pack writer and reader agree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlan::pack {

using Bytes = std::vector<std::uint8_t>;
// Decrypted asset bytes shared between the cache and every caller; never changed once made.
using SharedBytes = std::shared_ptr<const Bytes>;
using Key = std::array<std::uint8_t, 32>;

inline constexpr std::array<std::uint8_t, 4> MAGIC{'S', 'P', 'A', 'K'};
inline constexpr std::uint8_t VERSION = 1;
inline constexpr std::size_t SALT_LENGTH = 16;
// Magic, version byte, salt and the 32-bit header length.
inline constexpr std::int64_t PREFIX_LENGTH = 4 + 1 + SALT_LENGTH + 4;

using Salt = std::array<std::uint8_t, SALT_LENGTH>;

// Where one asset's blob lies in the pack file.
struct PackEntry {
    std::int64_t offset = 0;
    std::int64_t size = 0;
    bool operator==(const PackEntry&) const = default;
};

// Name token to entry.
using EntryTable = std::map<std::string, PackEntry>;

// Logical name to source path, in the order given; also the result of listing a directory.
using FileList = std::vector<std::pair<std::string, std::string>>;

}  // namespace vorlan::pack
