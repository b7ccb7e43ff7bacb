// The search's own view of a game: a bordered cell array and the rules of one call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/board.hpp"
#include "rules/capture_walk.hpp"
#include "rules/grid.hpp"
#include "rules/rules_record.hpp"

namespace vorlan::engine {

using vorlan::Sq;
using vorlan::Taken;

// The cells are the ground floor's pieces laid out as a Grid, the border Piece::off_board,
// which has no colour.
inline constexpr Piece border = Piece::off_board;
// Tables indexed by piece have one entry for each code below the border's.
inline constexpr int piece_codes = code(border);

inline constexpr int max_size = 32;
inline constexpr int max_cells = (max_size + 2) * (max_size + 1) + 2;  // Grid(max_size).cells()
// One bit per cell from the first board cell on: row r, column c is bit r * (size + 1) + c.
inline constexpr int max_words = (max_size * (max_size + 1) + 63) / 64;

// The rules and geometry of one call, read once: nothing changes them while it runs. The
// Grid's diagonal offsets also move a bit along the diagonal.
struct Ruleset : Rules, Grid {
    // Indexed by piece code: the steps of a simple move and of a short capture, in order.
    std::array<Steps, piece_codes> move_steps{};
    std::array<Steps, piece_codes> capture_steps{};
    // The same as sets of diagonals: bit i for the i-th of `diagonal`.
    std::array<unsigned, piece_codes> move_dirs{};
    std::array<unsigned, piece_codes> capture_dirs{};

    // Board value of each piece code on each square, from black's side (white negative):
    // men with their advancement, kings, and the centre bonus.
    std::vector<int> value;

    // Throws std::invalid_argument for a size the engine cannot hold.
    explicit Ruleset(const Rules& rules);

    Sq first() const { return index(0, 0); }
    int bit(Sq sq) const { return sq - first(); }
    Sq square(int bit) const { return static_cast<Sq>(bit + first()); }
    int words() const { return (size * width + 63) / 64; }
    int piece_value(Piece cell, Sq sq) const { return value[code(cell) * cells() + sq]; }

    Piece promoted(Piece piece, Sq landing) const { return crowned(piece, row(landing), size); }
    const Steps& move_steps_of(Piece piece) const { return move_steps[code(piece)]; }
    const Steps& capture_steps_of(Piece piece) const { return capture_steps[code(piece)]; }
};

// The cells of a board, the squares of each side's pieces and kings (side 0 black, 1 white)
// and the material balance (black minus white).
struct Position {
    using Bitset = std::array<std::uint64_t, max_words>;

    std::array<Piece, max_cells> cells{};
    std::array<Bitset, 2> pieces{};
    std::array<Bitset, 2> kings{};
    int material = 0;

    // Throws std::invalid_argument when the board does not match the rules' size or holds a
    // cell that is not one of ". w b W B".
    Position(const Ruleset& rules, const Board& board);

    // Changes a square and its bits; `material` is the caller's affair.
    void place(Sq sq, Piece piece) {
        cells[sq] = piece;
        const int b = sq - first_;
        const std::uint64_t mask = std::uint64_t{1} << (b % 64);
        pieces[side_of(piece)][b / 64] |= mask;
        if (is_king(piece)) kings[side_of(piece)][b / 64] |= mask;
    }
    void lift(Sq sq) {
        const int b = sq - first_;
        const std::uint64_t mask = ~(std::uint64_t{1} << (b % 64));
        pieces[side_of(cells[sq])][b / 64] &= mask;
        kings[side_of(cells[sq])][b / 64] &= mask;
        cells[sq] = Piece::empty;
    }

    static int side_of(Piece piece) { return index_of(colour_of(piece)); }

  private:
    int first_;
};

// Calls `visit` with the square of each piece of one side (0 black, 1 white), in scan order.
// `visit` may change cells but not the bits.
template <class Visit>
void for_each_piece(const Ruleset& rules, const Position& pos, int side, Visit&& visit) {
    for (int w = 0; w < rules.words(); ++w) {
        for (std::uint64_t bits = pos.pieces[side][w]; bits != 0; bits &= bits - 1)
            visit(rules.square(w * 64 + __builtin_ctzll(bits)));
    }
}

}  // namespace vorlan::engine
