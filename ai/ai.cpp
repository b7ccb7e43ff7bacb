/*
 * Adapts the engine to the character-board interface: each query builds a fresh engine::Ruleset
 * from rules_values() and an engine::Search over the given board, asks it, and turns MoveList
 * entries back into row and column paths through to_path. The AI keeps only depth, mode and board,
 * so a change to any of them shows on the next call. Colours arrive as letters and pieces as
 * cells. apply_move and capture_count work on paths and cells without the engine.
 */
#include "ai/ai.hpp"

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "ai/search.hpp"

namespace vorlan {

namespace {

// The record of the fallback values; never changed, so one record serves every opponent.
const RulesRecord& default_record() {
    static const RulesRecord record = record_of(Rules{});
    return record;
}

// Reads entry i's length squares from the list's flat buffer and converts each index with the
// ruleset that filled the list, so list and rules must belong together.
MovePath to_path(const engine::Ruleset& rules, const engine::MoveList& list, std::size_t i) {
    MovePath path;
    const engine::Sq* sq = list.path(list[i]);
    for (int k = 0; k < list[i].length; ++k) path.push_back({rules.row(sq[k]), rules.col(sq[k])});
    return path;
}

std::vector<MovePath> to_paths(const engine::Ruleset& rules, const engine::MoveList& list) {
    std::vector<MovePath> paths;
    paths.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) paths.push_back(to_path(rules, list, i));
    return paths;
}

int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The moves of the one piece on (r, c), as `generate` lists them.
template <class Generate>
std::vector<MovePath> piece_moves(const engine::Ruleset& rules, const Board& board, int r, int c,
                                  Generate generate) {
    engine::Search search(rules, board);
    // Runs after the search is built, so a board that does not fit the rules is reported first; it
    // also guards the call to rules.index below.
    if (r < 0 || r >= rules.size || c < 0 || c >= rules.size)
        throw std::out_of_range("square off the board");
    engine::MoveList list;
    generate(search.generator(), rules.index(r, c), list);
    return to_paths(rules, list);
}

}  // namespace

// mode starts out holding the default record itself; rules() still falls back to that record when
// mode is emptied.
AI::AI(int depth) : depth(depth), mode(default_record()) {}

const RulesRecord& AI::rules() const { return mode ? *mode : default_record(); }

int AI::size() const {
    // Read as 64 bits and checked before narrowing, so a stored size such as 2^32 throws instead
    // of wrapping; the engine's own range is checked later by the Ruleset constructor.
    const std::int64_t n = rules().get_int("size", Rules{}.size);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw std::invalid_argument("board size out of range");
    return static_cast<int>(n);
}

Rules AI::rules_values() const {
    Rules values = rules_from(rules());
    // The size comes from size(), so callers see the one range-checked value.
    values.size = size();
    return values;
}

std::optional<MovePath> AI::next_move(char color) const {
    if (!board) throw std::invalid_argument("agent.board must be set before calling next_move().");
    // Built per call from the current mode; best_move fills root, and the index it returns points
    // into root, so the path is read from that list with the same ruleset.
    const engine::Ruleset rules(rules_values());
    engine::Search search(rules, *board);
    engine::MoveList root;
    const auto best = search.best_move(colour_of_letter(color), depth, root);
    if (!best) return std::nullopt;
    return to_path(rules, root, *best);
}

char AI::opponent(char color) { return letter_of(vorlan::opponent(colour_of_letter(color))); }

std::optional<char> AI::piece_color(char piece) {
    const Colour colour = colour_of(piece_of(piece));
    // An empty cell, or a character piece_of does not know, has no colour and yields nothing.
    if (colour == Colour::none) return std::nullopt;
    return letter_of(colour);
}

bool AI::is_king(char piece) { return vorlan::is_king(piece_of(piece)); }

bool AI::in_bounds(int r, int c) const {
    const int n = size();
    return 0 <= r && r < n && 0 <= c && c < n;
}

std::vector<Direction> AI::all_diagonals() { return {diagonals.begin(), diagonals.end()}; }

std::vector<Direction> AI::man_move_directions(char piece) const {
    return man_directions(piece_of(piece), rules_values().men_move_backward);
}

std::vector<Direction> AI::man_capture_directions(char piece) const {
    return man_directions(piece_of(piece), rules_values().men_capture_backward);
}

std::vector<Direction> AI::directions_for_piece(char piece) const {
    return directions(piece_of(piece), rules_values().men_move_backward);
}

std::vector<Direction> AI::capture_directions_for_piece(char piece) const {
    return directions(piece_of(piece), rules_values().men_capture_backward);
}

std::pair<char, bool> AI::promote_piece(char piece, int row) const {
    const Piece after = crowned(piece_of(piece), row, size());
    // crowned answers the same piece when no crowning happens; the original character is then
    // returned untouched.
    if (after == piece_of(piece)) return {piece, false};
    return {cell_of(after), true};
}

std::vector<MovePath> AI::get_legal_moves(const Board& board, char color) const {
    const engine::Ruleset rules(rules_values());
    engine::Search search(rules, board);
    engine::MoveList list;
    search.generator().legal_moves(colour_of_letter(color), list);
    return to_paths(rules, list);
}

std::vector<MovePath> AI::get_simple_moves_for_piece(const Board& board, int r, int c) const {
    return piece_moves(engine::Ruleset(rules_values()), board, r, c,
                       [](engine::Generator& g, engine::Sq sq, engine::MoveList& out) {
                           g.simple_moves_for_piece(sq, out);
                       });
}

std::vector<MovePath> AI::get_captures_for_piece(const Board& board, int r, int c) const {
    return piece_moves(engine::Ruleset(rules_values()), board, r, c,
                       [](engine::Generator& g, engine::Sq sq, engine::MoveList& out) {
                           g.captures_for_piece(sq, out);
                       });
}

// Counts the legs that cover two or more rows along a diagonal; one-step legs count nothing. The
// path (5,0), (3,2), (1,0) counts 2.
int AI::capture_count(const MovePath& move) {
    int count = 0;
    for (std::size_t i = 1; i < move.size(); ++i) {
        const int dr = std::abs(move[i].row - move[i - 1].row);
        const int dc = std::abs(move[i].col - move[i - 1].col);
        if (dr >= 2 && dr == dc) ++count;
    }
    return count;
}

// Played back leg by leg on the board's own cells: each leg of two or more rows removes
// the first piece on its diagonal, and the piece is crowned wherever a leg lands on its
// crowning row.
Board AI::apply_move(const Board& board, const MovePath& move) const {
    Board out = board;
    if (move.empty()) return out;
    // The mover is lifted before any leg is played, so a sequence that crosses or ends on its
    // start square finds it empty and removes nothing there.
    char& start = out.at(move.front().row).at(move.front().col);
    char piece = start;
    start = empty_cell;
    for (std::size_t i = 1; i < move.size(); ++i) {
        const Square from = move[i - 1];
        const Square to = move[i];
        const int dr = to.row - from.row;
        const int dc = to.col - from.col;
        if (std::abs(dr) >= 2 && std::abs(dr) == std::abs(dc)) {
            // Walks the squares strictly between from and to and clears only the first occupied
            // one; for a leg from (5,2) to (3,4) that is (4,3).
            for (Square s{from.row + sign(dr), from.col + sign(dc)}; s != to;
                 s = {s.row + sign(dr), s.col + sign(dc)}) {
                char& cell = out.at(s.row).at(s.col);
                if (cell != empty_cell) {
                    cell = empty_cell;
                    break;
                }
            }
        }
        // Crowning is checked after every leg, so a man reaching its crowning row mid-sequence is
        // written crowned at the end.
        piece = promote_piece(piece, to.row).first;
    }
    out.at(move.back().row).at(move.back().col) = piece;
    return out;
}

int AI::minimax(const Board& board, int depth, int alpha, int beta, bool maximizing,
                char root_color, char turn) const {
    // minimax, evaluate and perft are thin wrappers, each with its own ruleset and search, so
    // nothing carries over between calls.
    const engine::Ruleset rules(rules_values());
    engine::Search search(rules, board);
    return search.minimax(depth, alpha, beta, maximizing, colour_of_letter(root_color),
                          colour_of_letter(turn));
}

int AI::evaluate(const Board& board, char color) const {
    const engine::Ruleset rules(rules_values());
    engine::Search search(rules, board);
    return search.evaluate(colour_of_letter(color));
}

std::uint64_t perft(const AI& ai, const Board& board, char color, int depth) {
    const engine::Ruleset rules(ai.rules_values());
    engine::Search search(rules, board);
    return search.perft(colour_of_letter(color), depth);
}

}  // namespace vorlan
