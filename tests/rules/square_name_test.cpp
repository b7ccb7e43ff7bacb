/*
 * Tests that square_name puts a column letter before a row number counted up from the bottom edge,
 * and that it throws past the alphabet.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/board.hpp"

namespace vorlan {
namespace {

TEST(SquareNameTest, ColumnLetterThenRowCountedFromTheBottom) {
    struct Case {
        int size, row, col;
        const char* name;
    };
    // The number is size minus row, so (8, 3, 4) gives column E and 8 - 3 = 5, which reads E5.
    for (const Case c : {Case{8, 7, 0, "A1"}, Case{8, 0, 7, "H8"}, Case{8, 3, 4, "E5"},
                         Case{10, 0, 0, "A10"}, Case{10, 9, 9, "J1"}, Case{10, 5, 2, "C5"}})
        EXPECT_EQ(square_name(c.size, c.row, c.col), c.name) << c.size << " " << c.row << c.col;
}

TEST(SquareNameTest, ColumnBeyondTheAlphabetIsAnError) {
    EXPECT_EQ(square_name(26, 0, 25), "Z26");
    // Column index 26 would need a 27th letter, so it throws out_of_range.
    EXPECT_THROW(square_name(27, 0, 26), std::out_of_range);
}

}  // namespace
}  // namespace vorlan
