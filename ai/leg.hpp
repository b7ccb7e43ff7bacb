// How the computer's turn reads one leg of its move back from the board, and the names it
// gives squares and pieces in its sentences.
#pragma once

#include <string>

#include "rules/board.hpp"

namespace vorlan {

enum class LegKind { invalid, move, capture };

// One leg of a move path as the board shows it. The capture fields hold only when `kind`
// is LegKind::capture.
struct Leg {
    LegKind kind = LegKind::invalid;
    int capture_row = 0;
    int capture_col = 0;
    char captured_piece = empty_cell;
};

// A diagonal leg over empty squares is a move, whatever its length; a leg over exactly one
// opposing piece is a capture when it spans two rows, or when the mover is a king and kings
// fly. Everything else, squares off the board included, is invalid. Changes nothing.
Leg analyze_leg(const Board& board, int from_row, int from_col, int to_row, int to_col,
                bool flying_kings);

// "soldier" for a man, "king" for a king, "piece" for anything else.
std::string piece_name(char piece);
// The same as an index: 0 a man, 1 a king, 2 anything else.
int piece_kind(char piece);

// The square's name in the computer's sentences: columns beyond Z go on with "i" and "j".
// Throws std::out_of_range for a column without a letter.
std::string turn_square_name(int size, int row, int col);

}  // namespace vorlan
