#include "ai/ruleset.hpp"

#include <algorithm>
#include <stdexcept>

namespace vorlan::engine {

namespace {

void add_steps(Ruleset::Steps& steps, int first, int second) {
    steps.offset[steps.count++] = first;
    steps.offset[steps.count++] = second;
}

int base_value(std::uint8_t piece, int row, int n) {
    if (piece == black) return 100 + 3 * row;
    if (piece == white) return 100 + 3 * (n - 1 - row);
    return 175;
}

}  // namespace

Ruleset::Ruleset(const Rules& rules)
    : n(rules.size),
      width(rules.size + 1),
      men_move_backward(rules.men_move_backward),
      men_capture_backward(rules.men_capture_backward),
      flying_kings(rules.flying_kings),
      max_capture(rules.max_capture),
      promotion_ends(rules.promotion_ends) {
    if (n < 0 || n > max_size) throw std::invalid_argument("board size out of range");
    diagonal = {-width - 1, -width + 1, width - 1, width + 1};
    const int up_left = diagonal[0], up_right = diagonal[1];
    const int down_left = diagonal[2], down_right = diagonal[3];

    // Men go forward first; their backward steps follow when the rules allow them.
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
    for (std::uint8_t k : {black_king, white_king}) {
        add_steps(move_steps[k], up_left, up_right);
        add_steps(move_steps[k], down_left, down_right);
        capture_steps[k] = move_steps[k];
    }

    auto dirs_of = [&](const Steps& steps) {
        unsigned dirs = 0;
        for (int i = 0; i < steps.count; ++i)
            for (int k = 0; k < 4; ++k)
                if (steps.offset[i] == diagonal[k]) dirs |= 1u << k;
        return dirs;
    };
    for (int code = 0; code < 8; ++code) {
        move_dirs[code] = dirs_of(move_steps[code]);
        capture_dirs[code] = dirs_of(capture_steps[code]);
    }

    value.assign(8 * cells(), 0);
    const int low = std::max(1, n / 4);
    const int high = std::min(n - 2, n - 1 - n / 4);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const bool centre = low <= r && r <= high && low <= c && c <= high;
            for (std::uint8_t piece : {black, white, black_king, white_king}) {
                int v = base_value(piece, r, n) + (centre ? 8 : 0);
                value[piece * cells() + index(r, c)] = (piece & black) ? v : -v;
            }
        }
    }
}

std::uint8_t cell_code(char cell) {
    switch (cell) {
        case '.':
            return empty;
        case 'b':
            return black;
        case 'w':
            return white;
        case 'B':
            return black_king;
        case 'W':
            return white_king;
        default:
            return border;
    }
}

Position::Position(const Ruleset& rules, const Board& board) : first_(rules.first()) {
    if (static_cast<int>(board.size()) != rules.n)
        throw std::invalid_argument("board has not as many rows as the rules' size");
    cells.fill(border);
    for (int r = 0; r < rules.n; ++r) {
        if (static_cast<int>(board[r].size()) != rules.n)
            throw std::invalid_argument("board row has not as many cells as the rules' size");
        for (int c = 0; c < rules.n; ++c) {
            const std::uint8_t code = cell_code(board[r][c]);
            if (code == border) throw std::invalid_argument("board holds an unknown cell");
            const Sq sq = rules.index(r, c);
            cells[sq] = code;
            if (code == empty) continue;
            place(sq, code);
            material += rules.piece_value(code, sq);
        }
    }
}

}  // namespace vorlan::engine
