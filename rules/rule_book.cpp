#include "rules/rule_book.hpp"

#include <algorithm>
#include <optional>

namespace vorlan {

namespace {

Piece at(const Board& board, int r, int c) { return piece_of(board.at(r).at(c)); }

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
    if (piece == Piece::empty) return moves;
    if (is_king(piece) && rules_.flying_kings) {
        for (Direction d : diagonals) {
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
    std::vector<CaptureOption> options;
    const Piece piece = at(board, r, c);
    if (piece == Piece::empty) return options;
    const Colour mine = colour_of(piece);
    const Colour enemy = opponent(mine);

    // A flying king: across exactly one enemy at any distance, onto any empty square
    // directly beyond it. Its own piece, a second piece or the edge ends the line.
    if (is_king(piece) && rules_.flying_kings) {
        for (Direction d : diagonals) {
            std::optional<Square> seen;
            for (int nr = r + d.dr, nc = c + d.dc; in_bounds(nr, nc); nr += d.dr, nc += d.dc) {
                const Piece there = at(board, nr, nc);
                if (there == Piece::empty) {
                    if (seen) options.push_back({{nr, nc}, *seen});
                    continue;
                }
                if (colour_of(there) == mine || seen) break;
                seen = Square{nr, nc};
            }
        }
        return options;
    }

    for (Direction d : directions(piece, rules_.men_capture_backward)) {
        const int jr = r + d.dr, jc = c + d.dc;
        const int lr = r + 2 * d.dr, lc = c + 2 * d.dc;
        if (in_bounds(jr, jc) && in_bounds(lr, lc) && colour_of(at(board, jr, jc)) == enemy &&
            at(board, lr, lc) == Piece::empty)
            options.push_back({{lr, lc}, {jr, jc}});
    }
    return options;
}

bool RuleBook::can_piece_capture(const Board& board, int r, int c) const {
    return !capture_options_from(board, r, c).empty();
}

bool RuleBook::player_has_capture(const Board& board, Colour colour) const {
    for (int r = 0; r < rules_.size; ++r)
        for (int c = 0; c < rules_.size; ++c)
            if (colour_of(at(board, r, c)) == colour && can_piece_capture(board, r, c)) return true;
    return false;
}

std::pair<Board, bool> RuleBook::apply_capture_for_count(const Board& board, int sr, int sc, int tr,
                                                         int tc, int cr, int cc) const {
    Board copy = board;
    const Piece piece = piece_of(copy.at(sr).at(sc));
    copy.at(sr).at(sc) = empty_cell;
    copy.at(cr).at(cc) = empty_cell;
    const Piece landed = crowned(piece, tr, rules_.size);
    copy.at(tr).at(tc) = cell_of(landed);
    return {std::move(copy), landed != piece};
}

int RuleBook::max_captures_from(const Board& board, int r, int c) const {
    if (at(board, r, c) == Piece::empty) return 0;
    int best = 0;
    for (const CaptureOption& o : capture_options_from(board, r, c)) {
        auto [next, was_crowned] =
            apply_capture_for_count(board, r, c, o.to.row, o.to.col, o.capture.row, o.capture.col);
        // A man crowned under promotion_ends stops there; otherwise the piece goes on
        // counting from its landing square, as a king when it was crowned.
        const int value = (was_crowned && rules_.promotion_ends)
                              ? 1
                              : 1 + max_captures_from(next, o.to.row, o.to.col);
        best = std::max(best, value);
    }
    return best;
}

int RuleBook::player_max_capture_count(const Board& board, Colour colour) const {
    int best = 0;
    for (int r = 0; r < rules_.size; ++r)
        for (int c = 0; c < rules_.size; ++c)
            if (colour_of(at(board, r, c)) == colour)
                best = std::max(best, max_captures_from(board, r, c));
    return best;
}

bool RuleBook::promote_if_needed(GameState& state, int r, int c) const {
    const Piece piece = piece_of(state.cell(r, c));
    const Piece landed = crowned(piece, r, rules_.size);
    if (landed == piece) return false;
    state.set_cell(r, c, cell_of(landed));
    return true;
}

}  // namespace vorlan
