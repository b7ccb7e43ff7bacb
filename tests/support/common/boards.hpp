// Boards for tests: the start position, and an empty board with a few pieces on it.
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

}  // namespace vorlan::test
