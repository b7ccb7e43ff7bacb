// 128-bit sets of board cells for boards up to 10 by 10 (row r, column c is bit
// r * (n + 1) + c): a diagonal step moves every bit of a set at once.
#pragma once

#include <cstdint>

#include "ai/ruleset.hpp"

namespace vorlan::engine {

__extension__ typedef unsigned __int128 Bits;

inline Bits bits_of(const Position::Bitset& set) {
    return static_cast<Bits>(set[0]) | static_cast<Bits>(set[1]) << 64;
}

// The set moved by `by` bits; what leaves the 128 bits is dropped.
inline Bits shifted(Bits b, int by) { return by >= 0 ? b << by : b >> -by; }

// The sets counted here hold a few bits, so clearing them one by one beats the generic
// popcount of a build without the hardware instruction.
inline int popcount(Bits b) {
    int count = 0;
    for (; b != 0; b &= b - 1) ++count;
    return count;
}

inline int lowest_bit(Bits b) {
    const auto lo = static_cast<std::uint64_t>(b);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(b >> 64));
}

inline int highest_bit(Bits b) {
    const auto hi = static_cast<std::uint64_t>(b >> 64);
    return hi ? 127 - __builtin_clzll(hi) : 63 - __builtin_clzll(static_cast<std::uint64_t>(b));
}

inline bool has_bit(Bits b, int bit) {
    if (bit < 0 || bit >= 128) return false;
    const auto word = static_cast<std::uint64_t>(bit < 64 ? b : b >> 64);
    return (word >> (bit % 64)) & 1;
}

template <class Visit>
void for_each_bit(Bits b, Visit&& visit) {
    for (std::uint64_t lo = static_cast<std::uint64_t>(b); lo != 0; lo &= lo - 1)
        visit(__builtin_ctzll(lo));
    for (std::uint64_t hi = static_cast<std::uint64_t>(b >> 64); hi != 0; hi &= hi - 1)
        visit(64 + __builtin_ctzll(hi));
}

}  // namespace vorlan::engine
