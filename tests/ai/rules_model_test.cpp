/*
 * Checks how AI reads its rules record: a new AI holds the english record and no board, a missing
 * record or missing keys fall back to the english values, and a changed record counts from the
 * next call. The colour, bound, direction and promotion helpers are held to the values and the
 * orders that move generation relies on.
 */
#include <gtest/gtest.h>

#include "ai/ai.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using Steps = std::vector<Direction>;

TEST(RulesModel, NewOpponentHoldsTheEnglishRecordAndNoBoard) {
    AI ai;
    EXPECT_EQ(ai.depth, 5);
    EXPECT_FALSE(ai.board.has_value());
    ASSERT_TRUE(ai.mode.has_value());
    EXPECT_EQ(*ai.mode, test::record_of("english"));
    // The constructor's argument is the search depth; without one the depth is 5.
    EXPECT_EQ(AI(3).depth, 3);
}

TEST(RulesModel, NoRecordFallsBackToTheDefault) {
    AI ai;
    ai.mode = std::nullopt;  // as the shared state's placeholder before a game
    EXPECT_EQ(ai.rules(), test::record_of("english"));
    EXPECT_EQ(ai.size(), 8);
    EXPECT_EQ(ai.man_move_directions('b'), (Steps{{1, -1}, {1, 1}}));
    EXPECT_EQ(ai.man_capture_directions('w'), (Steps{{-1, -1}, {-1, 1}}));
    EXPECT_EQ(ai.promote_piece('b', 7), std::make_pair('B', true));
}

TEST(RulesModel, MissingKeysFallBackOneByOne) {
    AI ai;
    ai.mode = RulesRecord({{"men_capture_backward", true}});
    EXPECT_EQ(ai.size(), 8);
    // Only men_capture_backward is given: captures gain the backward pair after the forward one,
    // while moves, size and the other keys keep the english values.
    EXPECT_EQ(ai.man_capture_directions('b'), (Steps{{1, -1}, {1, 1}, {-1, -1}, {-1, 1}}));
    EXPECT_EQ(ai.man_move_directions('b'), (Steps{{1, -1}, {1, 1}}));

    // Without promotion_ends a man crowned by a capture stops there: the chain below would
    // go on for a king.
    const Board b = test::board_with(8, {{5, 2, 'b'}, {6, 3, 'w'}, {6, 5, 'w'}});
    EXPECT_EQ(ai.get_legal_moves(b, 'b'), std::vector<MovePath>{test::path({{5, 2}, {7, 4}})});
    // set changes the record in place, and the next get_legal_moves already plays by it.
    ai.mode->set("promotion_ends", false);
    EXPECT_EQ(ai.get_legal_moves(b, 'b'),
              std::vector<MovePath>{test::path({{5, 2}, {7, 4}, {5, 6}})});
}

// in_bounds follows the size the record holds at each call, 10 and then 8, without a new AI.
TEST(RulesModel, RecordPutIntoModeTakesEffectAtTheNextCall) {
    AI ai;
    ai.mode = RulesRecord({{"size", std::int64_t{10}}});
    EXPECT_EQ(ai.size(), 10);
    EXPECT_TRUE(ai.in_bounds(9, 9));
    ai.mode->set("size", std::int64_t{8});
    EXPECT_FALSE(ai.in_bounds(9, 9));
}

TEST(RulesModel, ColoursAndPieces) {
    EXPECT_EQ(AI::opponent('b'), 'w');
    EXPECT_EQ(AI::opponent('w'), 'b');
    // Any letter other than 'b' counts as white here, so its opponent is black.
    EXPECT_EQ(AI::opponent('x'), 'b');
    EXPECT_EQ(AI::piece_color('B'), 'b');
    EXPECT_EQ(AI::piece_color('w'), 'w');
    EXPECT_EQ(AI::piece_color('.'), std::nullopt);
    EXPECT_FALSE(AI::is_king('b'));
    EXPECT_TRUE(AI::is_king('W'));
}

TEST(RulesModel, Bounds) {
    AI ai;
    EXPECT_TRUE(ai.in_bounds(0, 0));
    EXPECT_TRUE(ai.in_bounds(7, 7));
    EXPECT_FALSE(ai.in_bounds(-1, 0));
    EXPECT_FALSE(ai.in_bounds(0, 8));
}

// Backward directions follow the forward pair, so a white man's capture list equals all_diagonals;
// a king has no man moves but gets all four diagonals through the piece helpers, and an empty
// square gets none.
TEST(RulesModel, DirectionOrder) {
    AI ai;
    ai.mode = RulesRecord({{"men_move_backward", true}, {"men_capture_backward", true}});
    const Steps diagonals{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    EXPECT_EQ(AI::all_diagonals(), diagonals);
    EXPECT_EQ(ai.man_move_directions('b'), (Steps{{1, -1}, {1, 1}, {-1, -1}, {-1, 1}}));
    EXPECT_EQ(ai.man_capture_directions('w'), diagonals);
    EXPECT_TRUE(ai.man_move_directions('B').empty());
    EXPECT_EQ(ai.directions_for_piece('B'), diagonals);
    EXPECT_EQ(ai.capture_directions_for_piece('W'), diagonals);
    EXPECT_TRUE(ai.directions_for_piece('.').empty());
}

TEST(RulesModel, Promotion) {
    AI ai;
    EXPECT_EQ(ai.promote_piece('b', 7), std::make_pair('B', true));
    EXPECT_EQ(ai.promote_piece('b', 0), std::make_pair('b', false));
    EXPECT_EQ(ai.promote_piece('w', 0), std::make_pair('W', true));
    EXPECT_EQ(ai.promote_piece('W', 0), std::make_pair('W', false));
    // Only men are crowned: a king or an empty square comes back as it was, with false.
    EXPECT_EQ(ai.promote_piece('.', 7), std::make_pair('.', false));
    // The international record makes the board 10 by 10, so a black man crowns on row 9 and no
    // longer on row 7.
    ai.mode = test::record_of("international");
    EXPECT_EQ(ai.promote_piece('b', 7), std::make_pair('b', false));
    EXPECT_EQ(ai.promote_piece('b', 9), std::make_pair('B', true));
}

}  // namespace
}  // namespace vorlan
