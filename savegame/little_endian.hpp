// Opcode arguments are little-endian unsigned numbers of 1, 2, 4 or 8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::savegame {

// `opcode` followed by the low `width` bytes of `argument`, least significant first.
inline std::string opcode_with(std::uint8_t opcode, std::uint64_t argument, std::size_t width) {
    std::string out(1, static_cast<char>(opcode));
    for (std::size_t i = 0; i < width; ++i) {
        out.push_back(static_cast<char>((argument >> (8 * i)) & 0xFF));
    }
    return out;
}

inline std::uint64_t read_little_endian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

}  // namespace vorlan::savegame
