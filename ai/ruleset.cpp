/*
 * Builds the engine's precomputed tables: per-piece steps, their diagonal bitmasks and a signed
 * value per piece and cell; a Position turns a character board into the bordered cell array the
 * generator walks, summing those values as material.
 */
#include "ai/ruleset.hpp"

#include <algorithm>
#include <stdexcept>

namespace vorlan::engine {

namespace {

// A man gains 3 per row, counted from row 0 for black and from the last row for white; on 8 by 8 a
// white man on row 2 is worth 100 + 3 * 5 = 115.
int base_value(Piece piece, int row, int n) {
    if (piece == Piece::black_man) return 100 + 3 * row;
    if (piece == Piece::white_man) return 100 + 3 * (n - 1 - row);
    return 175;
}

}  // namespace

Ruleset::Ruleset(const Rules& rules) : Rules(rules), Grid(rules.size) {
    if (size < 0 || size > max_size) throw std::invalid_argument("board size out of range");
    for (Piece piece : pieces) {
        move_steps[code(piece)] = steps(piece, men_move_backward);
        capture_steps[code(piece)] = steps(piece, men_capture_backward);
    }

    // Sets bit k when a step equals diagonal[k], the order movegen_bits reads; steps along
    // diagonal[0] and diagonal[1] give 3.
    auto dirs_of = [&](const Steps& of_piece) {
        unsigned dirs = 0;
        for (int i = 0; i < of_piece.count; ++i)
            for (int k = 0; k < 4; ++k)
                if (of_piece.offset[i] == diagonal[k]) dirs |= 1u << k;
        return dirs;
    };
    for (int i = 0; i < piece_codes; ++i) {
        move_dirs[i] = dirs_of(move_steps[i]);
        capture_dirs[i] = dirs_of(capture_steps[i]);
    }

    value.assign(piece_codes * cells(), 0);
    // The centre band: on 8 by 8 rows and columns 2 to 5, on 10 by 10 2 to 7; a piece there is
    // worth 8 more.
    const int low = std::max(1, size / 4);
    const int high = std::min(size - 2, size - 1 - size / 4);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const bool centre = low <= r && r <= high && low <= c && c <= high;
            for (Piece piece : pieces) {
                int v = base_value(piece, r, size) + (centre ? 8 : 0);
                // Black's values are positive and white's negative, so material is a score from
                // black's side.
                value[code(piece) * cells() + index(r, c)] =
                    colour_of(piece) == Colour::black ? v : -v;
            }
        }
    }
}

Position::Position(const Ruleset& rules, const Board& board) : first_(rules.first()) {
    if (static_cast<int>(board.size()) != rules.size)
        throw std::invalid_argument("board has not as many rows as the rules' size");
    // Every cell starts as border, so cells off the board stop the generator's walks.
    cells.fill(border);
    for (int r = 0; r < rules.size; ++r) {
        if (static_cast<int>(board[r].size()) != rules.size)
            throw std::invalid_argument("board row has not as many cells as the rules' size");
        for (int c = 0; c < rules.size; ++c) {
            const Piece piece = piece_of(board[r][c]);
            // piece_of answers border for a character it does not know.
            if (piece == border) throw std::invalid_argument("board holds an unknown cell");
            const Sq sq = rules.index(r, c);
            cells[sq] = piece;
            if (piece == Piece::empty) continue;
            place(sq, piece);
            material += rules.piece_value(piece, sq);
        }
    }
}

}  // namespace vorlan::engine
