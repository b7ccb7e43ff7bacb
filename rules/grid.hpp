// A board laid out for searching: one array of cells with a border of Piece::off_board
// around the board, so that a step off the board lands on the border instead of needing a
// bounds test. The computer's search and the move entry's chain counts walk the same layout.
#pragma once

#include <array>
#include <cstdint>

#include "rules/types.hpp"

namespace vorlan {

// A square of a Grid: the index of its cell.
using Sq = std::uint16_t;

struct Grid {
    // The largest size whose cells a Sq can number.
    static constexpr int largest_size = 254;

    // Rows of size + 1 cells, the last one a border shared by both edges, a border row above
    // and below, and one more cell each end so that every diagonal step from the board stays
    // inside the array.
    explicit Grid(int size)
        : width(size + 1), diagonal{-width - 1, -width + 1, width - 1, width + 1} {}

    int width;  // a row's cells and the border after them
    // Offsets of the four diagonals in the fixed order up-left, up-right, down-left,
    // down-right.
    std::array<int, 4> diagonal;

    int cells() const { return (width + 1) * width + 2; }
    Sq index(int row, int col) const { return static_cast<Sq>((row + 1) * width + col + 1); }
    int row(Sq sq) const { return (sq - 1) / width - 1; }
    int col(Sq sq) const { return (sq - 1) % width; }
    int offset(Direction d) const { return d.dr * width + d.dc; }

    // A piece's steps as offsets, in the order of directions(piece, backward).
    struct Steps {
        std::array<int, 4> offset{};
        int count = 0;
    };
    Steps steps(Piece piece, bool backward) const {
        Steps out;
        for (Direction d : directions(piece, backward)) out.offset[out.count++] = offset(d);
        return out;
    }
};

}  // namespace vorlan
