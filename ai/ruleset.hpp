// The search's own view of a game: a bordered cell array and the rules of one call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/board.hpp"
#include "rules/rules_record.hpp"

namespace vorlan::engine {

// Cell codes: a colour bit, a king bit, and a border ring around the board so that a step
// off the board lands on `border` instead of needing a bounds test.
inline constexpr std::uint8_t empty = 0;
inline constexpr std::uint8_t black = 1;
inline constexpr std::uint8_t white = 2;
inline constexpr std::uint8_t king = 4;
inline constexpr std::uint8_t black_king = black | king;
inline constexpr std::uint8_t white_king = white | king;
inline constexpr std::uint8_t border = 8;

inline constexpr int max_size = 32;
inline constexpr int max_width = max_size + 2;
inline constexpr int max_cells = max_width * max_width;

using Sq = std::uint16_t;

inline std::uint8_t other_colour(std::uint8_t colour) { return colour ^ (black | white); }
inline bool is_king_cell(std::uint8_t cell) { return (cell & king) != 0; }

// The rules and geometry of one call, read once: nothing changes them while it runs.
struct Ruleset {
    int n = 8;
    int width = 10;
    bool men_move_backward = false;
    bool men_capture_backward = false;
    bool flying_kings = false;
    bool max_capture = false;
    bool promotion_ends = true;

    // Offsets of the four diagonals in the fixed order up-left, up-right, down-left,
    // down-right.
    std::array<int, 4> diagonal{};

    struct Steps {
        std::array<int, 4> offset{};
        int count = 0;
    };
    // Indexed by cell code: the steps of a simple move and of a short capture, in order.
    std::array<Steps, 8> move_steps{};
    std::array<Steps, 8> capture_steps{};

    // Board value of each piece code on each square, from black's side (white negative):
    // men with their advancement, kings, and the centre bonus.
    std::vector<int> value;

    // Throws std::invalid_argument for a size the engine cannot hold.
    explicit Ruleset(const Rules& rules);

    Sq index(int row, int col) const { return static_cast<Sq>((row + 1) * width + col + 1); }
    int row(Sq sq) const { return sq / width - 1; }
    int col(Sq sq) const { return sq % width - 1; }
    Sq first() const { return index(0, 0); }
    Sq last() const { return index(n - 1, n - 1); }
    int piece_value(std::uint8_t cell, Sq sq) const { return value[cell * cells() + sq]; }
    int cells() const { return width * width; }

    // A man landing on its crowning row becomes a king; everything else is unchanged.
    std::uint8_t promoted(std::uint8_t piece, Sq landing) const {
        if (piece == black && row(landing) == n - 1) return black_king;
        if (piece == white && row(landing) == 0) return white_king;
        return piece;
    }
};

// The cells of a board and its material balance (black minus white).
struct Position {
    std::array<std::uint8_t, max_cells> cells{};
    int material = 0;

    // Throws std::invalid_argument when the board does not match the rules' size or holds a
    // cell that is not one of ". w b W B".
    Position(const Ruleset& rules, const Board& board);
};

std::uint8_t cell_code(char cell);  // no colour, border included, gives `empty` only for '.'
char cell_char(std::uint8_t code);

}  // namespace vorlan::engine
