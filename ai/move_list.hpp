// Move paths of one position, stored flat so that a search reuses the same buffers at
// every node of a ply instead of allocating.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/ruleset.hpp"

namespace vorlan::engine {

// The most squares of capture paths that one list holds. The longest list of a real
// position holds about a thousand; on a crafted board, the sequences that a side's capture
// searches find within their bound of legs could take some 40 MB, in each of the lists that
// a search keeps by ply. A capture path that would pass it is left out.
inline constexpr std::size_t max_listed_squares = std::size_t{1} << 18;

struct MoveEntry {
    std::uint32_t path;    // first square in MoveList::squares
    std::uint32_t taken;   // first piece in MoveList::taken
    std::uint16_t length;  // squares of the path; a capture takes length - 1 pieces
    Piece piece_after;
    bool capture;
};

class MoveList {
  public:
    void clear() {
        entries_.clear();
        squares_.clear();
        taken_.clear();
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const MoveEntry& operator[](std::size_t i) const { return entries_[i]; }
    const Sq* path(const MoveEntry& m) const { return squares_.data() + m.path; }
    const Taken* taken(const MoveEntry& m) const { return taken_.data() + m.taken; }

    void add_simple(Sq from, Sq to, Piece piece_after) {
        entries_.push_back({static_cast<std::uint32_t>(squares_.size()),
                            static_cast<std::uint32_t>(taken_.size()), 2, piece_after, false});
        squares_.push_back(from);
        squares_.push_back(to);
    }
    // `path` holds legs + 1 squares, `taken` the legs' captured pieces.
    void add_capture(const Sq* path, const Taken* taken, int legs, Piece piece_after) {
        if (squares_.size() + static_cast<std::size_t>(legs) + 1 > max_listed_squares) return;
        entries_.push_back({static_cast<std::uint32_t>(squares_.size()),
                            static_cast<std::uint32_t>(taken_.size()),
                            static_cast<std::uint16_t>(legs + 1), piece_after, true});
        squares_.insert(squares_.end(), path, path + legs + 1);
        taken_.insert(taken_.end(), taken, taken + legs);
    }

  private:
    std::vector<MoveEntry> entries_;
    std::vector<Sq> squares_;
    std::vector<Taken> taken_;
};

}  // namespace vorlan::engine
