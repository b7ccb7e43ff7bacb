/*
 * Builds test boards as rows of strings, either through the game's own setup or by placing pieces
 * on an empty grid, plus the rule set the lattice boards are meant for. The lattice and crowded
 * layouts come from row and column parity, so their piece counts grow with the size.
 */
#include "tests/support/common/boards.hpp"

#include <cstdint>
#include <string>

#include "rules/game_state.hpp"
#include "rules/variants.hpp"

namespace vorlan::test {

Board start_board(int size) {
    GameState state;
    prepare_board(state, RulesRecord({{"size", std::int64_t{size}}}));
    return state.board();
}

Board board_with(int size, std::initializer_list<Placed> pieces) {
    // Boards are indexed [row][col]; .at() makes a piece placed off the board throw
    // std::out_of_range.
    Board board(size, std::string(size, empty_cell));
    for (const Placed& p : pieces) board.at(p.row).at(p.col) = p.cell;
    return board;
}

Board capture_lattice(int size) {
    Board board(size, std::string(size, empty_cell));
    const auto dark = [](int row, int col) { return (row + col) % 2 == 1; };
    // From size - 3 down by 2 to row 1: for size 8, rows 5, 3 and 1, leaving columns 0 and size -
    // 1 empty.
    for (int r = size - 3; r >= 1; r -= 2)
        for (int c = 1; c <= size - 2; ++c)
            if (dark(r, c)) board[r][c] = 'b';
    // Column 1 if it is dark on that row, else 2: for size 8, row 6 plus column 1 is odd, so the
    // king stands at column 1.
    board[size - 2][dark(size - 2, 1) ? 1 : 2] = 'W';
    return board;
}

Board kings_in_lattice(int size) {
    Board board = capture_lattice(size);
    int square = 0;
    // square counts every empty dark square on the rows of size's parity, and every third one,
    // starting with the first, gets a king.
    for (int r = size % 2; r < size; r += 2)
        for (int c = 0; c < size; ++c)
            if ((r + c) % 2 == 1 && board[r][c] == empty_cell && square++ % 3 == 0)
                board[r][c] = 'W';
    return board;
}

Board crowded_kings() {
    constexpr int size = 26, per_side = 40;
    Board board(size, std::string(size, empty_cell));
    int black = 0, white = 0;
    // Black falls on columns 0, 4, ... 24, seven per odd row, white on columns 3, 7, ... 23, six
    // per even row, each colour stopping at 40.
    for (int r = 5; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            if (r % 2 == 1 && c % 4 == 0 && black < per_side) {
                board[r][c] = 'B';
                ++black;
            } else if (r % 2 == 0 && c % 4 == 3 && white < per_side) {
                board[r][c] = 'W';
                ++white;
            }
        }
    return board;
}

Rules lattice_rules(int size, bool flying) {
    return {.size = size,
            .men_move_backward = false,
            .men_capture_backward = true,
            .flying_kings = flying,
            .max_capture = true,
            .promotion_ends = false};
}

}  // namespace vorlan::test
