// The game's ground floor: colours, pieces, squares and directions, and the few rules that
// every layer reads the same way (a piece's colour, a king, crowning, the points of a
// capture, the rules values where a rules record is silent). The board's cell letters, the
// colour letters and the words the player hears are adapters at the edges (rules/board.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vorlan {

// A side of the game; `none` is the colour of an empty square. The values are bits that a
// piece carries, so the search reads a piece's colour with one mask.
enum class Colour : std::uint8_t { none = 0, black = 1, white = 2 };

// White plays against black, and black against anything else.
constexpr Colour opponent(Colour colour) {
    return colour == Colour::black ? Colour::white : Colour::black;
}

// The position of a colour in what is kept per side, such as the scores: black 0, white 1.
constexpr int index_of(Colour colour) { return colour == Colour::white ? 1 : 0; }

// The row step of a man going forward: black's home is row 0, so its men go down the rows.
constexpr int forward(Colour colour) { return colour == Colour::black ? 1 : -1; }

// What stands on a square: the colour bits and a king bit. `off_board` is no square at all:
// the search's border, and what a cell that holds none of the five letters reads as.
enum class Piece : std::uint8_t {
    empty = 0,
    black_man = 1,
    white_man = 2,
    black_king = 5,
    white_king = 6,
    off_board = 8,
};

inline constexpr std::uint8_t king_bit = 4;

// The four pieces that stand on a board.
inline constexpr std::array<Piece, 4> pieces = {Piece::black_man, Piece::white_man,
                                                Piece::black_king, Piece::white_king};

constexpr std::uint8_t code(Piece piece) { return static_cast<std::uint8_t>(piece); }
constexpr Colour colour_of(Piece piece) { return static_cast<Colour>(code(piece) & 3); }
constexpr bool is_king(Piece piece) { return (code(piece) & king_bit) != 0; }
constexpr bool is_man(Piece piece) {
    return piece == Piece::black_man || piece == Piece::white_man;
}
constexpr Piece man_of(Colour colour) { return static_cast<Piece>(colour); }
constexpr Piece king_of(Colour colour) {
    return static_cast<Piece>(static_cast<std::uint8_t>(colour) | king_bit);
}

// A man landing on the far row of its side becomes a king: black on row size - 1, white on
// row 0. Anything else is unchanged.
constexpr Piece crowned(Piece piece, int row, int size) {
    if (!is_man(piece)) return piece;
    const Colour colour = colour_of(piece);
    return row == (colour == Colour::black ? size - 1 : 0) ? king_of(colour) : piece;
}

// What its capturer scores for a captured piece.
constexpr int points(Piece captured) { return is_king(captured) ? 2 : 1; }

struct Square {
    int row = 0;
    int col = 0;
    bool operator==(const Square&) const = default;
};

// A step along a diagonal: row step, column step, each +1 or -1.
struct Direction {
    int dr = 0;
    int dc = 0;
    bool operator==(const Direction&) const = default;
};

// The fixed order of every scan: up-left, up-right, down-left, down-right (up is towards
// row 0). The order of every list of moves follows from it.
inline constexpr std::array<Direction, 4> diagonals = {{{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}}};

// A man's directions: its two forward steps, then, when `backward`, its two backward steps.
// None for anything but a man.
inline std::vector<Direction> man_directions(Piece piece, bool backward) {
    if (!is_man(piece)) return {};
    const int ahead = forward(colour_of(piece));
    std::vector<Direction> dirs = {{ahead, -1}, {ahead, +1}};
    if (backward) dirs.insert(dirs.end(), {{-ahead, -1}, {-ahead, +1}});
    return dirs;
}

// A piece's steps: a king's four diagonals, a man's as man_directions gives them.
inline std::vector<Direction> directions(Piece piece, bool backward) {
    if (is_king(piece)) return {diagonals.begin(), diagonals.end()};
    return man_directions(piece, backward);
}

// The rules values of a game. Each member's initial value is what every reader takes where
// a rules record lacks the key (the "english" values).
struct Rules {
    int size = 8;
    bool men_move_backward = false;
    bool men_capture_backward = false;
    bool flying_kings = false;
    bool max_capture = false;
    bool promotion_ends = true;

    bool operator==(const Rules&) const = default;
};

}  // namespace vorlan
