// The board, its squares and the names the player hears for them.
#pragma once

#include <string>
#include <vector>

namespace vorlan {

// One row per string, one character per cell: '.' empty, 'w'/'b' men, 'W'/'B' kings.
// Row 0 is the top row, black's home side.
using Board = std::vector<std::string>;

inline constexpr char empty_cell = '.';

struct Square {
    int row = 0;
    int col = 0;
    bool operator==(const Square&) const = default;
};

// "A1" is row size-1, column 0. The letters limit a board to 26 columns.
std::string square_name(int size, int row, int col);

}  // namespace vorlan
