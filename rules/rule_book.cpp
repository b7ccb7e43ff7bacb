#include "rules/rule_book.hpp"

#include <algorithm>
#include <cctype>

namespace vorlan {

namespace {

char at(const Board& board, int r, int c) { return board.at(r).at(c); }

char lower(char cell) { return static_cast<char>(std::tolower(static_cast<unsigned char>(cell))); }

bool belongs_to(char cell, char color) { return cell != empty_cell && lower(cell) == color; }

}  // namespace

const char* piece_word(char cell) {
    return std::isupper(static_cast<unsigned char>(cell)) ? "king" : "soldier";
}

std::optional<char> RuleBook::piece_color(char piece) {
    if (piece == 'w' || piece == 'W') return 'w';
    if (piece == 'b' || piece == 'B') return 'b';
    return std::nullopt;
}

std::vector<Direction> RuleBook::all_diagonals() {
    return {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
}

// Forward directions first, then the backward ones when the rule allows them.
std::vector<Direction> RuleBook::man_directions(char piece, bool backward) const {
    std::vector<Direction> dirs;
    if (piece == 'w') {
        dirs = {{-1, -1}, {-1, +1}};
        if (backward) dirs.insert(dirs.end(), {{+1, -1}, {+1, +1}});
    } else if (piece == 'b') {
        dirs = {{+1, -1}, {+1, +1}};
        if (backward) dirs.insert(dirs.end(), {{-1, -1}, {-1, +1}});
    }
    return dirs;
}

std::vector<Direction> RuleBook::man_move_directions(char piece) const {
    return man_directions(piece, rules_.men_move_backward);
}

std::vector<Direction> RuleBook::man_capture_directions(char piece) const {
    return man_directions(piece, rules_.men_capture_backward);
}

std::vector<Square> RuleBook::simple_moves_from(const Board& board, int r, int c) const {
    std::vector<Square> moves;
    const char piece = at(board, r, c);
    if (piece == empty_cell) return moves;
    if (is_king(piece) && rules_.flying_kings) {
        for (Direction d : all_diagonals()) {
            for (int nr = r + d.dr, nc = c + d.dc;
                 in_bounds(nr, nc) && at(board, nr, nc) == empty_cell; nr += d.dr, nc += d.dc)
                moves.push_back({nr, nc});
        }
        return moves;
    }
    const auto dirs = is_king(piece) ? all_diagonals() : man_move_directions(piece);
    for (Direction d : dirs) {
        const int nr = r + d.dr, nc = c + d.dc;
        if (in_bounds(nr, nc) && at(board, nr, nc) == empty_cell) moves.push_back({nr, nc});
    }
    return moves;
}

std::vector<CaptureOption> RuleBook::capture_options_from(const Board& board, int r, int c) const {
    std::vector<CaptureOption> options;
    const char piece = at(board, r, c);
    if (piece == empty_cell) return options;
    const std::optional<char> my_color = piece_color(piece);
    const char enemy = my_color == 'w' ? 'b' : 'w';

    // A flying king: across exactly one enemy at any distance, onto any empty square
    // directly beyond it. Its own piece, a second piece or the edge ends the line.
    if (is_king(piece) && rules_.flying_kings) {
        for (Direction d : all_diagonals()) {
            std::optional<Square> seen;
            for (int nr = r + d.dr, nc = c + d.dc; in_bounds(nr, nc); nr += d.dr, nc += d.dc) {
                const char cell = at(board, nr, nc);
                if (cell == empty_cell) {
                    if (seen) options.push_back({{nr, nc}, *seen});
                    continue;
                }
                if (piece_color(cell) == my_color || seen) break;
                seen = Square{nr, nc};
            }
        }
        return options;
    }

    const auto dirs = is_king(piece) ? all_diagonals() : man_capture_directions(piece);
    for (Direction d : dirs) {
        const int jr = r + d.dr, jc = c + d.dc;
        const int lr = r + 2 * d.dr, lc = c + 2 * d.dc;
        if (in_bounds(jr, jc) && in_bounds(lr, lc) && piece_color(at(board, jr, jc)) == enemy &&
            at(board, lr, lc) == empty_cell)
            options.push_back({{lr, lc}, {jr, jc}});
    }
    return options;
}

bool RuleBook::can_piece_capture(const Board& board, int r, int c) const {
    return !capture_options_from(board, r, c).empty();
}

bool RuleBook::player_has_capture(const Board& board, char color) const {
    for (int r = 0; r < rules_.size; ++r)
        for (int c = 0; c < rules_.size; ++c)
            if (belongs_to(at(board, r, c), color) && can_piece_capture(board, r, c)) return true;
    return false;
}

std::pair<Board, bool> RuleBook::apply_capture_for_count(const Board& board, int sr, int sc, int tr,
                                                         int tc, int cr, int cc) const {
    Board copy = board;
    char piece = copy.at(sr).at(sc);
    copy.at(sr).at(sc) = empty_cell;
    copy.at(cr).at(cc) = empty_cell;
    bool crowned = false;
    if (piece == 'w' && tr == 0) {
        piece = 'W';
        crowned = true;
    } else if (piece == 'b' && tr == rules_.size - 1) {
        piece = 'B';
        crowned = true;
    }
    copy.at(tr).at(tc) = piece;
    return {std::move(copy), crowned};
}

int RuleBook::max_captures_from(const Board& board, int r, int c) const {
    if (at(board, r, c) == empty_cell) return 0;
    int best = 0;
    for (const CaptureOption& o : capture_options_from(board, r, c)) {
        auto [next, crowned] =
            apply_capture_for_count(board, r, c, o.to.row, o.to.col, o.capture.row, o.capture.col);
        // A man crowned under promotion_ends stops there; otherwise the piece goes on
        // counting from its landing square, as a king when it was crowned.
        const int value = (crowned && rules_.promotion_ends)
                              ? 1
                              : 1 + max_captures_from(next, o.to.row, o.to.col);
        best = std::max(best, value);
    }
    return best;
}

int RuleBook::player_max_capture_count(const Board& board, char color) const {
    int best = 0;
    for (int r = 0; r < rules_.size; ++r)
        for (int c = 0; c < rules_.size; ++c)
            if (belongs_to(at(board, r, c), color))
                best = std::max(best, max_captures_from(board, r, c));
    return best;
}

bool RuleBook::promote_if_needed(GameState& state, int r, int c) const {
    const char piece = state.cell(r, c);
    if (piece == 'w' && r == 0) {
        state.set_cell(r, c, 'W');
        return true;
    }
    if (piece == 'b' && r == rules_.size - 1) {
        state.set_cell(r, c, 'B');
        return true;
    }
    return false;
}

}  // namespace vorlan
