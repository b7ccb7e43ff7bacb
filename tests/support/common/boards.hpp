// Boards for tests: the start position, an empty board with a few pieces on it, and a board
// made to hold more capture sequences than any game.
#pragma once

#include <initializer_list>

#include "rules/board.hpp"

namespace vorlan::test {

// The position a new game on a size x size board starts from, as the game sets it up.
Board start_board(int size);

struct Placed {
    int row;
    int col;
    char cell;
};
// An empty size x size board with the given pieces on it.
Board board_with(int size, std::initializer_list<Placed> pieces);

// A capture lattice: black men on every dark square (row + column odd) of every second row
// from row size - 3 up to row 1, columns 1 to size - 2, and a white king on row size - 2, on
// the first dark square from column 1. Under lattice_rules the king's capture sequences zigzag
// through the men and grow exponentially with the size.
Board capture_lattice(int size);
// The lattice with a white king on every third dark square of its empty rows (rows of the
// parity of size - 2), counted row by row from the first: many kings, each of whose capture
// searches reaches its bound.
Board kings_in_lattice(int size);
// Men capture backward, the longest capture is compulsory, a man crowned by a capture goes on
// capturing; kings fly when `flying`.
Rules lattice_rules(int size, bool flying);

// 40 kings a side on a 26 by 26 board, in rows that alternate from row 5 down: black kings on
// the odd rows in every column divisible by 4, white kings on the even rows in every column
// 3 past one; the first 40 of each, row by row. Under lattice_rules(26, true) every king has
// flying captures that branch at each landing.
Board crowded_kings();

}  // namespace vorlan::test
