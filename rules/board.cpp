/*
 * Names squares for speech by column letter and a row number counted from the bottom. On a size-8
 * board, row 0, column 2 is "C8", since row_number(8, 0) is 8.
 */
#include "rules/board.hpp"

#include <stdexcept>
#include <string_view>

namespace vorlan {

char column_letter(int col) {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (col < 0 || col >= static_cast<int>(letters.size()))
        throw std::out_of_range("column has no letter");
    return letters[col];
}

std::string square_name(int size, int row, int col) {
    return column_letter(col) + std::to_string(row_number(size, row));
}

}  // namespace vorlan
