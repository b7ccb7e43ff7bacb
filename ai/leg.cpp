/*
 * Works on the character board alone, without the engine: classifies one leg of a move path from
 * what the board shows, and names pieces and squares for the computer's sentences.
 */
#include "ai/leg.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vorlan {

namespace {

// The column is checked against that row's own length, so a ragged board is never read past a
// row's end.
bool on_board(const Board& board, int row, int col) {
    return row >= 0 && row < static_cast<int>(board.size()) && col >= 0 &&
           col < static_cast<int>(board[row].size());
}

}  // namespace

Leg analyze_leg(const Board& board, int from_row, int from_col, int to_row, int to_col,
                bool flying_kings) {
    if (!on_board(board, from_row, from_col) || !on_board(board, to_row, to_col)) return {};
    const char piece = board[from_row][from_col];
    if (piece == empty_cell) return {};
    const int dr = to_row - from_row;
    const int dc = to_col - from_col;
    // Also rejects a zero-length leg, since dc is then zero too.
    if (std::abs(dr) != std::abs(dc) || dr == 0) return {};
    const int step_r = dr > 0 ? 1 : -1;
    const int step_c = dc > 0 ? 1 : -1;

    struct Passed {
        int row, col;
        char cell;
    };
    std::vector<Passed> passed;
    for (int r = from_row + step_r, c = from_col + step_c; r != to_row && c != to_col;
         r += step_r, c += step_c) {
        if (board[r][c] != empty_cell) passed.push_back({r, c, board[r][c]});
    }
    if (board[to_row][to_col] != empty_cell) return {};
    if (passed.empty()) return {LegKind::move};
    if (passed.size() > 1) return {};
    const Passed& over = passed.front();
    if (colour_of(piece_of(over.cell)) == colour_of(piece_of(piece))) return {};
    // From (5,2) to (1,6) over one opponent on (3,4), a man's leg is invalid, while a king's is a
    // capture of (3,4) only when kings fly.
    if (std::abs(dr) == 2 || (is_king(piece_of(piece)) && flying_kings))
        return {LegKind::capture, over.row, over.col, over.cell};
    return {};
}

int piece_kind(char piece) {
    if (is_man(piece_of(piece))) return 0;
    if (is_king(piece_of(piece))) return 1;
    return 2;
}

std::string piece_name(char piece) {
    static constexpr const char* names[] = {"soldier", "king", "piece"};
    return names[piece_kind(piece)];
}

std::string turn_square_name(int size, int row, int col) {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZij";
    if (col < 0 || col >= static_cast<int>(letters.size()))
        throw std::out_of_range("column has no letter");
    // Rows count from the bottom: on an 8 by 8 board row 7, column 2 is "C1" and row 0, column 0
    // is "A8".
    return std::string(1, letters[col]) + std::to_string(size - row);
}

}  // namespace vorlan
