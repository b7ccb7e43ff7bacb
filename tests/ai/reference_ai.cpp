/*
 * Generates, applies and searches moves for any variant described by the Rules record in rules_,
 * working on copies of a character board and never writing to the caller's board. next_move scores
 * each root move with minimax, which calls legal_moves at every node, apply to step down and
 * evaluate at the leaves. legal_moves collects captures through captures and the recursive dfs, or
 * simple_moves when a piece has none, then applies compulsory capture and, where the rules ask for
 * it, the longest-capture filter. The order of squares, directions and legs fixes the order of
 * every list, and so which of equally scored moves is kept.
 */
#include "tests/ai/reference_ai.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vorlan::reference {

namespace {

using Step = Direction;

std::optional<char> color_of(char p) { return AI::piece_color(p); }
// Any colour other than 'b' has black as its opponent.
char opponent(char c) { return c == 'b' ? 'w' : 'b'; }
bool is_king(char p) { return p == 'B' || p == 'W'; }

// A black man's forward steps raise the row and a white man's lower it; the backward pair, when
// allowed, comes after the forward pair. Kings and empty squares get no steps here.
std::vector<Step> man_steps(char p, bool backward) {
    std::vector<Step> out;
    if (p == 'b') {
        out = {{1, -1}, {1, 1}};
        if (backward) out.insert(out.end(), {{-1, -1}, {-1, 1}});
    } else if (p == 'w') {
        out = {{-1, -1}, {-1, 1}};
        if (backward) out.insert(out.end(), {{1, -1}, {1, 1}});
    }
    return out;
}

const std::vector<Step> diagonals = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Crowns a black man on the last row n - 1 and a white man on row 0, and reports whether it did;
// kings and empty squares are returned unchanged. On 8 by 8, ('b', 7) gives ('B', true) and ('b',
// 6) gives ('b', false).
std::pair<char, bool> promote(char p, int row, int n) {
    if (p == 'b' && row == n - 1) return {'B', true};
    if (p == 'w' && row == 0) return {'W', true};
    return {p, false};
}

// Counts legs whose row and column distances are equal and at least 2; in a capture path every leg
// is such a jump, so this is the number of pieces taken, while a one-square leg counts 0.
int capture_count(const MovePath& m) {
    int n = 0;
    for (std::size_t i = 1; i < m.size(); ++i) {
        int dr = std::abs(m[i].row - m[i - 1].row), dc = std::abs(m[i].col - m[i - 1].col);
        if (dr >= 2 && dr == dc) ++n;
    }
    return n;
}

// Takes the path by value so each branch of dfs grows its own copy.
MovePath extended(MovePath path, int r, int c) {
    path.push_back({r, c});
    return path;
}

}  // namespace

// Squares are scanned row by row, so moves come out grouped by piece in board order. A piece with
// a capture adds no simple moves, and any capture on the board discards all simple moves; with
// max_capture only the captures with the most legs stay, so of paths with 1, 2 and 2 legs the two
// 2-leg ones are kept, in scan order.
std::vector<MovePath> ReferenceAI::legal_moves(const Board& board, char color) const {
    std::vector<MovePath> capture_moves, normal_moves;
    for (int r = 0; r < rules_.size; ++r) {
        for (int c = 0; c < rules_.size; ++c) {
            if (color_of(board[r][c]) != color) continue;
            auto caps = captures(board, r, c);
            if (!caps.empty()) {
                capture_moves.insert(capture_moves.end(), caps.begin(), caps.end());
            } else {
                auto simple = simple_moves(board, r, c);
                normal_moves.insert(normal_moves.end(), simple.begin(), simple.end());
            }
        }
    }
    if (capture_moves.empty()) return normal_moves;
    if (!rules_.max_capture) return capture_moves;
    int best = 0;
    for (auto& m : capture_moves) best = std::max(best, capture_count(m));
    std::vector<MovePath> out;
    for (auto& m : capture_moves)
        if (capture_count(m) == best) out.push_back(m);
    return out;
}

// Flying kings slide along each diagonal until a piece or the edge stops them; other kings step
// once along all four diagonals and men once along man_steps, backward only when men_move_backward
// is set.
std::vector<MovePath> ReferenceAI::simple_moves(const Board& board, int r, int c) const {
    std::vector<MovePath> out;
    char piece = board[r][c];
    if (piece == '.') return out;
    if (is_king(piece) && rules_.flying_kings) {
        for (auto [dr, dc] : diagonals) {
            int nr = r + dr, nc = c + dc;
            while (in_bounds(nr, nc) && board[nr][nc] == '.') {
                out.push_back({{r, c}, {nr, nc}});
                nr += dr;
                nc += dc;
            }
        }
        return out;
    }
    std::vector<Step> dirs =
        is_king(piece) ? diagonals : man_steps(piece, rules_.men_move_backward);
    for (auto [dr, dc] : dirs) {
        int nr = r + dr, nc = c + dc;
        if (in_bounds(nr, nc) && board[nr][nc] == '.') out.push_back({{r, c}, {nr, nc}});
    }
    return out;
}

// Returns only finished chains: dfs adds a path once it can go no further and never adds the bare
// starting square.
std::vector<MovePath> ReferenceAI::captures(const Board& board, int r, int c) const {
    std::vector<MovePath> results;
    char piece = board[r][c];
    auto color = color_of(piece);
    if (piece == '.' || !color) return results;
    dfs(board, {{r, c}}, r, c, piece, *color, results);
    return results;
}

// Each leg works on a fresh copy with the mover lifted from its square, the captured piece removed
// and the mover set down, so a piece already taken cannot be jumped again later in the chain.
void ReferenceAI::dfs(const Board& board, const MovePath& path, int cr, int cc, char piece,
                      char color, std::vector<MovePath>& results) const {
    bool found = false;
    // A flying king passes empty squares, stops at its own piece or at a second piece after an
    // enemy, and branches on every empty square beyond a single enemy.
    if (is_king(piece) && rules_.flying_kings) {
        for (auto [dr, dc] : diagonals) {
            int r = cr + dr, c = cc + dc;
            std::optional<Square> enemy;
            while (in_bounds(r, c)) {
                char cell = board[r][c];
                if (cell == '.') {
                    if (enemy) {
                        found = true;
                        Board copy = board;
                        copy[cr][cc] = '.';
                        copy[enemy->row][enemy->col] = '.';
                        copy[r][c] = piece;
                        dfs(copy, extended(path, r, c), r, c, piece, color, results);
                    }
                } else if (color_of(cell) == color) {
                    break;
                } else {
                    if (enemy) break;
                    enemy = Square{r, c};
                }
                r += dr;
                c += dc;
            }
        }
    } else {
        std::vector<Step> dirs =
            is_king(piece) ? diagonals : man_steps(piece, rules_.men_capture_backward);
        for (auto [dr, dc] : dirs) {
            // Short captures jump an enemy on the adjacent diagonal square onto the empty square
            // just beyond it; kings use all four diagonals, men use man_steps with
            // men_capture_backward.
            int mr = cr + dr, mc = cc + dc, lr = cr + 2 * dr, lc = cc + 2 * dc;
            if (!in_bounds(mr, mc) || !in_bounds(lr, lc)) continue;
            char mid = board[mr][mc];
            if (mid == '.' || color_of(mid) != opponent(color) || board[lr][lc] != '.') continue;
            found = true;
            Board copy = board;
            copy[cr][cc] = '.';
            copy[mr][mc] = '.';
            auto [next, promoted] = promote(piece, lr, rules_.size);
            copy[lr][lc] = next;
            // A man crowned on its landing square ends the chain there when promotion_ends is set;
            // otherwise the search goes on with the crowned piece, which then captures as a king.
            if (promoted && rules_.promotion_ends)
                results.push_back(extended(path, lr, lc));
            else
                dfs(copy, extended(path, lr, lc), lr, lc, next, color, results);
        }
    }
    // found stays false only when no further leg exists, so each result is a chain that cannot be
    // extended.
    if (!found && path.size() > 1) results.push_back(path);
}

// Lifts the piece, then for each jump leg clears the first occupied square between its ends, the
// one piece that leg took; a flying king's long plain slide passes only empty squares and clears
// nothing. Crowning is checked after every leg, so a man crowned mid-chain lands as a king.
Board ReferenceAI::apply(const Board& board, const MovePath& move) const {
    Board b = board;
    char piece = b[move[0].row][move[0].col];
    b[move[0].row][move[0].col] = '.';
    for (std::size_t i = 1; i < move.size(); ++i) {
        auto [r1, c1] = move[i - 1];
        auto [r2, c2] = move[i];
        if (std::abs(r2 - r1) >= 2 && std::abs(r2 - r1) == std::abs(c2 - c1)) {
            int dr = r2 > r1 ? 1 : -1, dc = c2 > c1 ? 1 : -1;
            for (int r = r1 + dr, c = c1 + dc; r != r2; r += dr, c += dc) {
                if (b[r][c] != '.') {
                    b[r][c] = '.';
                    break;
                }
            }
        }
        piece = promote(piece, r2, rules_.size).first;
    }
    b[move.back().row][move.back().col] = piece;
    return b;
}

// Scores from color's side: 5 per legal move more than the opponent, then each piece adds or
// subtracts its value, a man 100 plus 3 per row advanced and a king 175, plus 8 inside the centre.
// On 8 by 8 the centre is rows and columns 2 to 5, on 10 by 10 2 to 7. A lone white man on (4, 3)
// of 8 by 8 gives 5 x 2 + 109 + 8 = 127 for white.
int ReferenceAI::evaluate(const Board& board, char color) const {
    const int n = rules_.size;
    const char opp = opponent(color);
    int score = 5 * (static_cast<int>(legal_moves(board, color).size()) -
                     static_cast<int>(legal_moves(board, opp).size()));
    const int low = std::max(1, n / 4), high = std::min(n - 2, n - 1 - n / 4);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            char p = board[r][c];
            if (p == '.') continue;
            int v = p == 'b' ? 100 + 3 * r : p == 'w' ? 100 + 3 * (n - 1 - r) : 175;
            if (low <= r && r <= high && low <= c && c <= high) v += 8;
            score += color_of(p) == color ? v : -v;
        }
    }
    return score;
}

// Alpha-beta over copies made by apply, scored always from root's side; a node whose side to move
// has no legal move is scored by evaluate like a leaf. A branch stops once beta <= alpha, and the
// value returned may lie outside the window passed in.
int ReferenceAI::minimax(const Board& board, int depth, int alpha, int beta, bool maximizing,
                         char root, char turn) const {
    auto moves = legal_moves(board, turn);
    if (depth == 0 || moves.empty()) return evaluate(board, root);
    char next = opponent(turn);
    if (maximizing) {
        int value = INT_MIN;
        for (auto& m : moves) {
            value = std::max(value,
                             minimax(apply(board, m), depth - 1, alpha, beta, false, root, next));
            alpha = std::max(alpha, value);
            if (beta <= alpha) break;
        }
        return value;
    }
    int value = INT_MAX;
    for (auto& m : moves) {
        value = std::min(value, minimax(apply(board, m), depth - 1, alpha, beta, true, root, next));
        beta = std::min(beta, value);
        if (beta <= alpha) break;
    }
    return value;
}

// Each root move gets its own search with the full window, so no root move is cut off by an
// earlier one's score; the strict > keeps the first of equally scored moves in legal_moves order.
std::optional<MovePath> ReferenceAI::next_move(const Board& board, char color, int depth) const {
    auto moves = legal_moves(board, color);
    if (moves.empty()) return std::nullopt;
    int best = INT_MIN;
    MovePath best_move = moves[0];
    for (auto& m : moves) {
        int score = minimax(apply(board, m), depth - 1, INT_MIN + 1, INT_MAX, false, color,
                            opponent(color));
        if (score > best) {
            best = score;
            best_move = m;
        }
    }
    return best_move;
}

}  // namespace vorlan::reference
