/*
 * Answers the rules questions about a board: simple moves, capture legs, whether a piece or side
 * can capture, and chain lengths. Each capture query builds a WalkBoard, a fresh copy of the board
 * in Grid layout, and asks the CaptureWalk over it, translating between (row, column) pairs and
 * Grid squares at the edges. Simple moves and apply_capture_for_count read the Board directly.
 * promote_if_needed is the one method that writes, and it writes through GameState.
 */
#include "rules/rule_book.hpp"

#include <algorithm>
#include <stdexcept>

#include "rules/capture_walk.hpp"
#include "rules/grid.hpp"

namespace vorlan {

namespace {

Piece at(const Board& board, int r, int c) { return piece_of(board.at(r).at(c)); }

// The board read once into the capture walk's layout, which the walk changes in place and
// puts back. A letter that is no piece reads as the border.
class WalkBoard {
  public:
    // Members are built in declaration order, so checked_size throws before cells_ is allocated,
    // and cells_ exists before walk_ is handed its data. Cells outside the size stay
    // Piece::off_board, and a Board row shorter than the size throws from at().
    WalkBoard(const Board& board, const Rules& rules)
        : size_(std::max(rules.size, 0)),
          grid_(checked_size(board, size_)),
          cells_(static_cast<std::size_t>(grid_.cells()), Piece::off_board),
          walk_(grid_, rules, cells_.data()) {
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c) cells_[grid_.index(r, c)] = at(board, r, c);
    }
    WalkBoard(const WalkBoard&) = delete;
    WalkBoard& operator=(const WalkBoard&) = delete;

    Sq square(int r, int c) const {
        // The bounds are the clamped rules size; Grid::index itself does no test.
        if (r < 0 || r >= size_ || c < 0 || c >= size_)
            throw std::out_of_range("square off the board");
        return grid_.index(r, c);
    }
    // Inverts Grid::index. With size 8 the width is 9, so index(0, 0) is 1*9 + 0 + 1 = 10, and
    // then row(10) = 9/9 - 1 = 0 and col(10) = 9 % 9 = 0.
    Square square_of(Sq sq) const { return {grid_.row(sq), grid_.col(sq)}; }
    Piece piece(Sq sq) const { return cells_[sq]; }

    // Calls visit(enemy, landing) for each capture leg of the piece on `from`, in order, until
    // visit returns false; returns whether there was a leg.
    template <class Visit>
    bool for_each_leg(Sq from, Visit&& visit) const {
        const Piece mover = cells_[from];
        // A cell whose colour is Colour::none gives no legs without starting the walk.
        return colour_of(mover) != Colour::none &&
               walk_.for_each_leg(from, mover, colour_of(mover), visit);
    }
    bool can_capture(Sq from) const {
        // Returning false stops the walk at the first leg, so this only asks whether a leg exists.
        return for_each_leg(from, [](Sq, Sq) { return false; });
    }
    // The longest capture chain of each piece of `colour` that its side's search finds, in
    // scan order: calls visit(square, legs) until visit returns false.
    template <class Visit>
    void for_each_chain(Colour colour, Visit&& visit) {
        struct Longest {
            int legs = 0;
            // Keeps the greatest leg count over every chain the walk completes; a piece with no
            // chain leaves 0.
            void complete(const Sq*, const Taken*, int n, Piece) { legs = std::max(legs, n); }
        };
        SideLegs side;
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c) {
                const Sq sq = grid_.index(r, c);
                if (colour_of(cells_[sq]) != colour) continue;
                Longest longest;
                walk_.walk(sq, side, longest);
                if (!visit(sq, longest.legs)) return;
            }
    }

  private:
    // A board smaller than the size is refused before anything is allocated for it; so is
    // one too large for a Grid.
    static int checked_size(const Board& board, int size) {
        if (size > Grid::largest_size || board.size() < static_cast<std::size_t>(size))
            throw std::out_of_range("board of another size than the rules'");
        return size;
    }

    int size_;
    Grid grid_;
    std::vector<Piece> cells_;
    CaptureWalk walk_;
};

}  // namespace

std::vector<Direction> RuleBook::all_diagonals() { return {diagonals.begin(), diagonals.end()}; }

std::vector<Direction> RuleBook::man_move_directions(char piece) const {
    return man_directions(piece_of(piece), rules_.men_move_backward);
}

std::vector<Direction> RuleBook::man_capture_directions(char piece) const {
    return man_directions(piece_of(piece), rules_.men_capture_backward);
}

std::vector<Square> RuleBook::simple_moves_from(const Board& board, int r, int c) const {
    std::vector<Square> moves;
    const Piece piece = at(board, r, c);
    // An empty square has no moves; the piece's colour is not checked here.
    if (piece == Piece::empty) return moves;
    if (is_king(piece) && rules_.flying_kings) {
        for (Direction d : diagonals) {
            // A flying king slides along each diagonal until it leaves the board or meets any
            // piece, listing every empty square on the way.
            for (int nr = r + d.dr, nc = c + d.dc;
                 in_bounds(nr, nc) && at(board, nr, nc) == Piece::empty; nr += d.dr, nc += d.dc)
                moves.push_back({nr, nc});
        }
        return moves;
    }
    for (Direction d : directions(piece, rules_.men_move_backward)) {
        const int nr = r + d.dr, nc = c + d.dc;
        if (in_bounds(nr, nc) && at(board, nr, nc) == Piece::empty) moves.push_back({nr, nc});
    }
    return moves;
}

std::vector<CaptureOption> RuleBook::capture_options_from(const Board& board, int r, int c) const {
    WalkBoard cells(board, rules_);
    std::vector<CaptureOption> options;
    cells.for_each_leg(cells.square(r, c), [&](Sq enemy, Sq landing) {
        // CaptureOption takes the landing square first, then the captured one.
        options.push_back({cells.square_of(landing), cells.square_of(enemy)});
        return true;
    });
    return options;
}

bool RuleBook::can_piece_capture(const Board& board, int r, int c) const {
    WalkBoard cells(board, rules_);
    return cells.can_capture(cells.square(r, c));
}

bool RuleBook::player_has_capture(const Board& board, Colour colour) const {
    WalkBoard cells(board, rules_);
    // Scans in row order and stops at the first piece that can capture; a negative rules size
    // scans nothing and gives false.
    for (int r = 0; r < rules_.size; ++r)
        for (int c = 0; c < rules_.size; ++c) {
            const Sq sq = cells.square(r, c);
            if (colour_of(cells.piece(sq)) == colour && cells.can_capture(sq)) return true;
        }
    return false;
}

std::pair<Board, bool> RuleBook::apply_capture_for_count(const Board& board, int sr, int sc, int tr,
                                                         int tc, int cr, int cc) const {
    // Works on a copy, so the given board is never changed. The source is emptied before the
    // landing is written, and the bool reports whether crowned() changed the piece.
    Board copy = board;
    const Piece piece = piece_of(copy.at(sr).at(sc));
    copy.at(sr).at(sc) = empty_cell;
    copy.at(cr).at(cc) = empty_cell;
    const Piece landed = crowned(piece, tr, rules_.size);
    copy.at(tr).at(tc) = cell_of(landed);
    return {std::move(copy), landed != piece};
}

int RuleBook::max_captures_from(const Board& board, int r, int c) const {
    WalkBoard cells(board, rules_);
    const Sq piece = cells.square(r, c);
    const Colour colour = colour_of(cells.piece(piece));
    int found = 0;
    // for_each_chain visits the colour's pieces in scan order and found takes each one's leg
    // count, so stopping once the visit reaches the asked square leaves that square's own count.
    // Every earlier piece's chains are walked on the way; a piece with no colour gives 0.
    if (colour != Colour::none)
        cells.for_each_chain(colour, [&](Sq sq, int legs) {
            found = legs;
            return sq != piece;
        });
    return found;
}

int RuleBook::player_max_capture_count(const Board& board, Colour colour) const {
    WalkBoard cells(board, rules_);
    int best = 0;
    if (colour != Colour::none)
        cells.for_each_chain(colour, [&](Sq, int legs) {
            best = std::max(best, legs);
            return true;
        });
    return best;
}

bool RuleBook::promote_if_needed(GameState& state, int r, int c) const {
    const Piece piece = piece_of(state.cell(r, c));
    const Piece landed = crowned(piece, r, rules_.size);
    // Writes only on a change, so the board watcher fires only for a crowning; the read and the
    // write are separate locked accesses.
    if (landed == piece) return false;
    state.set_cell(r, c, cell_of(landed));
    return true;
}

}  // namespace vorlan
