// The board, its cells and squares, and the names the player hears for them: the letters
// and words that stand for the ground floor's colours and pieces at the edges.
#pragma once

#include <string>
#include <vector>

#include "rules/types.hpp"

namespace vorlan {

// One row per string, one character per cell: '.' empty, 'w'/'b' men, 'W'/'B' kings.
// Row 0 is the top row, black's home side.
using Board = std::vector<std::string>;

inline constexpr char empty_cell = '.';

// A cell's piece; a letter that is none of the five reads as Piece::off_board.
constexpr Piece piece_of(char cell) {
    switch (cell) {
        case '.':
            return Piece::empty;
        case 'b':
            return Piece::black_man;
        case 'w':
            return Piece::white_man;
        case 'B':
            return Piece::black_king;
        case 'W':
            return Piece::white_king;
        default:
            return Piece::off_board;
    }
}

constexpr char cell_of(Piece piece) {
    switch (piece) {
        case Piece::black_man:
            return 'b';
        case Piece::white_man:
            return 'w';
        case Piece::black_king:
            return 'B';
        case Piece::white_king:
            return 'W';
        default:
            return empty_cell;
    }
}

// A colour letter, 'w' or 'b'; any other letter is Colour::none.
constexpr Colour colour_of_letter(char letter) {
    return letter == 'b' ? Colour::black : letter == 'w' ? Colour::white : Colour::none;
}
// 'w' for white, 'b' for black and for no colour.
constexpr char letter_of(Colour colour) { return colour == Colour::white ? 'w' : 'b'; }

// "white" or "black" (no colour counts as black).
constexpr const char* colour_word(Colour colour) {
    return colour == Colour::white ? "white" : "black";
}
// A piece in the sentences: "king" for a king, "soldier" for anything else.
constexpr const char* piece_word(Piece piece) { return is_king(piece) ? "king" : "soldier"; }

// A square's name is its column's letter and its row's number: "A1" is row size-1, column 0.
// The letters limit a board to 26 columns.
char column_letter(int col);
constexpr int row_number(int size, int row) { return size - row; }
std::string square_name(int size, int row, int col);

}  // namespace vorlan
