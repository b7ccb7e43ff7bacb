// The one search of capture sequences: the move entry's chain counts and the computer's
// capture paths both walk it, so both find the same sequences in the same order and stop at
// the same place.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "rules/grid.hpp"
#include "rules/types.hpp"

namespace vorlan {

// The most capture legs that one piece's search visits. On a crafted board the sequences of
// one piece grow exponentially with its size; no position of a real game comes near this
// many. Past it the search stops where it is and keeps what it found up to there.
inline constexpr int capture_leg_bound = 10'000;
// The most that the searches of one side's pieces visit together, in scan order (rows top to
// bottom, columns left to right): a piece searched once they are used up finds nothing. It
// bounds what one look at a side costs, however many of its pieces could reach their own
// bound.
inline constexpr int side_capture_leg_bound = 40'000;

// The legs left to the searches of one side's pieces.
struct SideLegs {
    int left = side_capture_leg_bound;
};

// A piece taken by a leg: its square and what stood there.
struct Taken {
    Sq sq;
    Piece cell;
};

// Depth first over a Grid's cells, changed in place and always put back. The legs of a piece
// come in the fixed order: diagonals up-left, up-right, down-left, down-right (a man's forward
// jumps before its backward ones), along a diagonal nearest landing first. A taken piece
// leaves the board at once, so it is neither taken again nor in the way; the moving piece is
// lifted off its start square for the whole search, which is then free to cross or land on.
// A man crowned by a leg ends its sequence under promotion_ends, and goes on as a king
// otherwise.
class CaptureWalk {
  public:
    // `cells` is laid out by `grid`, which, like `rules`, must outlive the walk.
    CaptureWalk(const Grid& grid, const Rules& rules, Piece* cells)
        : grid_(grid),
          size_(rules.size),
          flying_kings_(rules.flying_kings),
          promotion_ends_(rules.promotion_ends),
          cells_(cells),
          path_(static_cast<std::size_t>(grid.cells())),
          taken_(static_cast<std::size_t>(grid.cells())) {
        for (Piece piece : pieces)
            jumps_[code(piece)] = grid.steps(piece, rules.men_capture_backward);
    }

    // Calls sink.complete(path, taken, legs, piece_after) for each complete sequence of the
    // piece on `from`, in order: `path` holds its legs + 1 squares from `from`, `taken` the
    // legs' pieces, `piece_after` the piece as it ends. A sequence is complete when its last
    // landing offers no capture or crowned a man that stops there. Visits at most
    // capture_leg_bound legs, and no more than `side` has left, which it uses up; returns
    // false when it stopped at either.
    template <class Sink>
    bool walk(Sq from, SideLegs& side, Sink& sink) {
        const Piece piece = cells_[from];
        mover_ = colour_of(piece);
        if (mover_ == Colour::none) return true;
        const int bound = std::min(capture_leg_bound, side.left);
        legs_left_ = bound;
        cells_[from] = Piece::empty;
        path_[0] = from;
        dfs(from, piece, 0, sink);
        cells_[from] = piece;
        const bool cut = legs_left_ < 0;
        const int visited = bound - (cut ? 0 : legs_left_);
        side.left -= visited;
        legs_visited_ += static_cast<std::uint64_t>(visited);
        return !cut;
    }

    // Calls visit(enemy, landing) for each capture leg of `piece`, of colour `mover`, from
    // `at`, in order, until visit returns false. Returns whether there was a leg.
    template <class Visit>
    bool for_each_leg(Sq at, Piece piece, Colour mover, Visit&& visit) const {
        bool found = false;
        if (is_king(piece) && flying_kings_) {
            // Across exactly one enemy at any distance, onto any empty square directly beyond
            // it; its own piece, a second piece or the edge ends the line.
            for (int d : grid_.diagonal) {
                int enemy = -1;
                for (int s = at + d; cells_[s] != Piece::off_board; s += d) {
                    const Piece c = cells_[s];
                    if (c == Piece::empty) {
                        if (enemy < 0) continue;
                        found = true;
                        if (!visit(static_cast<Sq>(enemy), static_cast<Sq>(s))) return true;
                        continue;
                    }
                    if (colour_of(c) == mover || enemy >= 0) break;
                    enemy = s;
                }
            }
            return found;
        }
        const Grid::Steps& steps = jumps_[code(piece)];
        const Colour enemy = opponent(mover);
        for (int i = 0; i < steps.count; ++i) {
            const int middle = at + steps.offset[i];
            if (colour_of(cells_[middle]) != enemy) continue;  // the border has no colour
            const int landing = middle + steps.offset[i];
            if (cells_[landing] != Piece::empty) continue;
            found = true;
            if (!visit(static_cast<Sq>(middle), static_cast<Sq>(landing))) return true;
        }
        return found;
    }

    // Legs visited by every walk so far.
    std::uint64_t legs_visited() const { return legs_visited_; }

  private:
    template <class Sink>
    void dfs(Sq at, Piece piece, int legs, Sink& sink) {
        const bool found =
            for_each_leg(at, piece, mover_, [this, piece, legs, &sink](Sq enemy, Sq landing) {
                take(enemy, landing, piece, legs, sink);
                return legs_left_ >= 0;
            });
        if (!found && legs > 0) sink.complete(path_.data(), taken_.data(), legs, piece);
    }

    // Out of line, so that the scan loops of for_each_leg keep their values in registers.
    template <class Sink>
    [[gnu::noinline]] void take(Sq enemy, Sq landing, Piece piece, int legs, Sink& sink) {
        if (--legs_left_ < 0) return;  // the bound: the walk stops here
        const Piece captured = cells_[enemy];
        cells_[enemy] = Piece::empty;
        path_[legs + 1] = landing;
        taken_[legs] = {enemy, captured};
        const Piece next = crowned(piece, grid_.row(landing), size_);
        if (next != piece && promotion_ends_)
            sink.complete(path_.data(), taken_.data(), legs + 1, next);
        else
            dfs(landing, next, legs + 1, sink);
        cells_[enemy] = captured;
    }

    const Grid& grid_;
    int size_;
    bool flying_kings_;
    bool promotion_ends_;
    Piece* cells_;
    // Indexed by piece code: the steps of a short jump, in order.
    std::array<Grid::Steps, code(Piece::off_board)> jumps_{};
    Colour mover_ = Colour::none;  // colour of the piece that began the sequence
    int legs_left_ = 0;            // below 0 once the walk has stopped at the bound
    std::uint64_t legs_visited_ = 0;
    std::vector<Sq> path_;
    std::vector<Taken> taken_;
};

}  // namespace vorlan
