// The opcodes of protocol 4 of the object-serialization stream that saved games use,
// and the constants that shape a stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlan::savegame::op {

inline constexpr std::uint8_t proto = 0x80;
inline constexpr std::uint8_t frame = 0x95;
inline constexpr std::uint8_t mark = 0x28;
inline constexpr std::uint8_t empty_list = 0x5D;
inline constexpr std::uint8_t empty_dict = 0x7D;
inline constexpr std::uint8_t append = 0x61;
inline constexpr std::uint8_t appends = 0x65;
inline constexpr std::uint8_t setitem = 0x73;
inline constexpr std::uint8_t setitems = 0x75;
inline constexpr std::uint8_t short_binunicode = 0x8C;
inline constexpr std::uint8_t binunicode = 0x58;
inline constexpr std::uint8_t binint1 = 0x4B;
inline constexpr std::uint8_t binint2 = 0x4D;
inline constexpr std::uint8_t binint = 0x4A;
inline constexpr std::uint8_t newtrue = 0x88;
inline constexpr std::uint8_t newfalse = 0x89;
inline constexpr std::uint8_t memoize = 0x94;
inline constexpr std::uint8_t binget = 0x68;
inline constexpr std::uint8_t long_binget = 0x6A;
inline constexpr std::uint8_t stop = 0x2E;

}  // namespace vorlan::savegame::op

namespace vorlan::savegame {

inline constexpr std::uint8_t protocol_version = 4;
// A frame is closed once it holds this many bytes; a text this long is written outside frames.
inline constexpr std::size_t frame_size_target = 64 * 1024;
// A shorter frame is written without its FRAME opcode.
inline constexpr std::size_t frame_size_min = 4;
inline constexpr std::size_t frame_header_size = 9;
inline constexpr std::size_t batch_size = 1000;
inline constexpr int max_nesting = 3;

}  // namespace vorlan::savegame
