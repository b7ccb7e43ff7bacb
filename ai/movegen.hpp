// Move generation on a Position: every list in the order of the rules' scan (rows top to
// bottom, columns left to right; diagonals up-left, up-right, down-left, down-right; along a
// diagonal nearest first; capture sequences depth first).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/bits.hpp"
#include "ai/move_list.hpp"
#include "ai/ruleset.hpp"

namespace vorlan::engine {

// Number of legal move paths of each colour, as the maximum-capture filter leaves them.
struct Mobility {
    int black = 0;
    int white = 0;
};

// Explores capture sequences with the rules' CaptureWalk, which changes the position's cells
// in place and puts them back, so after every call the position is as it was. A side's
// sequences are those that the walk finds within the bounds of legs of each piece and of the
// side, its pieces taken in scan order.
class Generator {
  public:
    Generator(const Ruleset& rules, Position& position);

    // All legal moves of `colour`: captures only when any exists, filtered to the longest
    // under the maximum-capture rule; simple moves otherwise.
    void legal_moves(Colour colour, MoveList& out);
    // The complete capture sequences of the piece on `from`, unfiltered, searched as if it
    // were the only piece of its side.
    void captures_for_piece(Sq from, MoveList& out);
    void simple_moves_for_piece(Sq from, MoveList& out);
    Mobility mobility();
    // Capture legs visited since construction.
    std::uint64_t legs_visited() const { return walk_.legs_visited(); }
    // What the generator has done since construction: capture legs visited and pieces looked
    // at one by one. Each costs at most a walk along the diagonals of one square.
    std::uint64_t work() const { return legs_visited() + looks_; }

  private:
    struct Collect;
    // Complete capture sequences counted: all of them, and those of the greatest length.
    struct Count {
        int total = 0;
        int best = 0;
        int at_best = 0;

        void complete(const Sq*, const Taken*, int legs, Piece) {
            ++total;
            if (legs > best) {
                best = legs;
                at_best = 1;
            } else if (legs == best) {
                ++at_best;
            }
        }
        int result(bool longest_only) const { return longest_only ? at_best : total; }
    };
    struct PieceScan {
        bool can_capture = false;
        int simple_moves = 0;  // counted only when it cannot capture
    };
    PieceScan scan_piece(Sq from) const;

    // The boards of the six variants, 8 and 10 by 10, use whole-set steps (movegen_bits.cpp).
    bool uses_bits() const { return rules_.size == 8 || rules_.size == 10; }
    void init_bits();
    // Pieces of `side` with a first capture leg, in scan order.
    Bits capturing_pieces(int side) const;
    // The same, adding the simple moves of its flying kings that cannot capture to
    // `flying_moves`.
    template <int N>
    Bits capturers(int side, Bits free, int& flying_moves) const;
    template <int N>
    Mobility mobility_by_bits();
    PieceScan scan_flying_king(int bit, Bits opponent, Bits occupied, Bits free) const;
    Mobility mobility_by_piece();

    const Ruleset& rules_;
    Position& pos_;
    // When uses_bits(): the board's cells, and for each cell the cells along each diagonal
    // from it to the edge, nearest first.
    Bits board_ = 0;
    std::vector<std::array<Bits, 4>> rays_;
    CaptureWalk walk_;
    mutable std::uint64_t looks_ = 0;  // pieces looked at one by one
};

}  // namespace vorlan::engine
