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

// Explores capture sequences by changing the position's cells in place and putting them
// back, so after every call the position is as it was.
class Generator {
  public:
    Generator(const Ruleset& rules, Position& position);

    // All legal moves of `colour`: captures only when any exists, filtered to the longest
    // under the maximum-capture rule; simple moves otherwise.
    void legal_moves(Colour colour, MoveList& out);
    // The complete capture sequences of the piece on `from`, unfiltered.
    void captures_for_piece(Sq from, MoveList& out);
    void simple_moves_for_piece(Sq from, MoveList& out);
    Mobility mobility();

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
    void count_captures(Sq from, Count& count);
    template <class Sink>
    void captures_from(Sq from, Sink& sink);
    template <class Sink>
    void dfs(Sq at, Piece piece, int legs, Sink& sink);
    template <class Sink>
    void take(Sq enemy, Sq landing, Piece piece, int legs, Sink& sink);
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
    Colour mover_ = Colour::none;  // colour of the piece that began the sequence
    std::array<Sq, max_cells> path_{};
    std::array<Taken, max_cells> taken_{};
};

}  // namespace vorlan::engine
