#include "ai/ruleset.hpp"

#include <algorithm>
#include <stdexcept>

namespace vorlan::engine {

namespace {

void add_steps(Ruleset::Steps& steps, int first, int second) {
    steps.offset[steps.count++] = first;
    steps.offset[steps.count++] = second;
}

int base_value(Piece piece, int row, int n) {
    if (piece == Piece::black_man) return 100 + 3 * row;
    if (piece == Piece::white_man) return 100 + 3 * (n - 1 - row);
    return 175;
}

}  // namespace

Ruleset::Ruleset(const Rules& rules) : Rules(rules), width(rules.size + 1) {
    if (size < 0 || size > max_size) throw std::invalid_argument("board size out of range");
    diagonal = {-width - 1, -width + 1, width - 1, width + 1};
    const int up_left = diagonal[0], up_right = diagonal[1];
    const int down_left = diagonal[2], down_right = diagonal[3];

    // Men go forward first; their backward steps follow when the rules allow them.
    const int black = code(Piece::black_man), white = code(Piece::white_man);
    add_steps(move_steps[black], down_left, down_right);
    add_steps(move_steps[white], up_left, up_right);
    add_steps(capture_steps[black], down_left, down_right);
    add_steps(capture_steps[white], up_left, up_right);
    if (men_move_backward) {
        add_steps(move_steps[black], up_left, up_right);
        add_steps(move_steps[white], down_left, down_right);
    }
    if (men_capture_backward) {
        add_steps(capture_steps[black], up_left, up_right);
        add_steps(capture_steps[white], down_left, down_right);
    }
    for (Piece king : {Piece::black_king, Piece::white_king}) {
        add_steps(move_steps[code(king)], up_left, up_right);
        add_steps(move_steps[code(king)], down_left, down_right);
        capture_steps[code(king)] = move_steps[code(king)];
    }

    auto dirs_of = [&](const Steps& steps) {
        unsigned dirs = 0;
        for (int i = 0; i < steps.count; ++i)
            for (int k = 0; k < 4; ++k)
                if (steps.offset[i] == diagonal[k]) dirs |= 1u << k;
        return dirs;
    };
    for (int i = 0; i < piece_codes; ++i) {
        move_dirs[i] = dirs_of(move_steps[i]);
        capture_dirs[i] = dirs_of(capture_steps[i]);
    }

    value.assign(piece_codes * cells(), 0);
    const int low = std::max(1, size / 4);
    const int high = std::min(size - 2, size - 1 - size / 4);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const bool centre = low <= r && r <= high && low <= c && c <= high;
            for (Piece piece :
                 {Piece::black_man, Piece::white_man, Piece::black_king, Piece::white_king}) {
                int v = base_value(piece, r, size) + (centre ? 8 : 0);
                value[code(piece) * cells() + index(r, c)] =
                    colour_of(piece) == Colour::black ? v : -v;
            }
        }
    }
}

Position::Position(const Ruleset& rules, const Board& board) : first_(rules.first()) {
    if (static_cast<int>(board.size()) != rules.size)
        throw std::invalid_argument("board has not as many rows as the rules' size");
    cells.fill(border);
    for (int r = 0; r < rules.size; ++r) {
        if (static_cast<int>(board[r].size()) != rules.size)
            throw std::invalid_argument("board row has not as many cells as the rules' size");
        for (int c = 0; c < rules.size; ++c) {
            const Piece piece = piece_of(board[r][c]);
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
