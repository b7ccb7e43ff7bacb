#include "rules/board.hpp"

#include <stdexcept>
#include <string_view>

namespace vorlan {

std::string square_name(int size, int row, int col) {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (col < 0 || col >= static_cast<int>(letters.size()))
        throw std::out_of_range("column has no letter");
    return std::string(1, letters[col]) + std::to_string(size - row);
}

}  // namespace vorlan
