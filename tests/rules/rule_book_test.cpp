/*
 * Tests RuleBook, built from the variant records through rules_from, on small boards laid out by
 * hand with board_with. It covers the direction sets, simple moves, capture options, applying one
 * capture, the longest chain from a square, player-wide scans and promotion. Expected vectors are
 * compared whole, so the order in which RuleBook lists directions, squares and options is part of
 * what each test fixes. Table-driven cases run one after another, and SCOPED_TRACE names the case
 * that failed.
 */
#include "rules/rule_book.hpp"

#include <gtest/gtest.h>

#include "rules/variants.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using test::board_with;

// Each call builds fresh Rules from the i-th record, and the indexes below follow the order of the
// variant table: english 0, international 1, italian 3, russian 4.
Rules variant(std::size_t i) { return rules_from(variant_record(i)); }
constexpr std::size_t english = 0, international = 1, italian = 3, russian = 4;

TEST(RuleBook, Directions) {
    const RuleBook plain(variant(english));
    const RuleBook backward(variant(russian));
    using D = std::vector<Direction>;
    // White men go toward row 0, so their row step is -1 and black's is +1.
    EXPECT_EQ(plain.man_move_directions('w'), (D{{-1, -1}, {-1, +1}}));
    EXPECT_EQ(plain.man_move_directions('b'), (D{{+1, -1}, {+1, +1}}));
    // A king character gets no man directions at all, not the four diagonals.
    EXPECT_EQ(plain.man_move_directions('W'), D{});
    // Russian men capture backward but still move forward only, matching its men_move_backward
    // flag of false.
    EXPECT_EQ(backward.man_move_directions('w'), (D{{-1, -1}, {-1, +1}}));
    EXPECT_EQ(backward.man_capture_directions('w'), (D{{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}}));
    // The forward pair always comes first, so for black the +1 rows lead and the -1 rows follow.
    EXPECT_EQ(backward.man_capture_directions('b'), (D{{+1, -1}, {+1, +1}, {-1, -1}, {-1, +1}}));
    EXPECT_EQ(RuleBook::all_diagonals(), (D{{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}}));
}

struct SimpleCase {
    const char* name;
    std::size_t variant;
    Board board;
    Square from;
    std::vector<Square> moves;
};

// Expected squares are grouped by direction in the order up-left, up-right, down-left, down-right,
// and within each direction the nearest square comes first.
TEST(RuleBook, SimpleMoves) {
    const SimpleCase cases[] = {
        {"empty square", english, board_with(8, {}), {4, 3}, {}},
        {"white man forward only", russian, board_with(8, {{4, 3, 'w'}}), {4, 3}, {{3, 2}, {3, 4}}},
        {"black man forward only", russian, board_with(8, {{4, 3, 'b'}}), {4, 3}, {{5, 2}, {5, 4}}},
        {"white man on row 0", english, board_with(8, {{0, 3, 'w'}}), {0, 3}, {}},
        {"short king, all four",
         english,
         board_with(8, {{4, 3, 'W'}, {3, 4, 'b'}}),
         {4, 3},
         {{3, 2}, {5, 2}, {5, 4}}},
        {"flying king stops at a piece",
         russian,
         board_with(8, {{4, 3, 'W'}, {2, 1, 'b'}, {6, 5, 'w'}}),
         {4, 3},
         {{3, 2}, {3, 4}, {2, 5}, {1, 6}, {0, 7}, {5, 2}, {6, 1}, {7, 0}, {5, 4}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // A new RuleBook is built for every case, so no case can depend on another.
        EXPECT_EQ(RuleBook(variant(t.variant)).simple_moves_from(t.board, t.from.row, t.from.col),
                  t.moves);
    }
}

struct CaptureCase {
    const char* name;
    std::size_t variant;
    Board board;
    Square from;
    std::vector<CaptureOption> options;
};

// Each CaptureOption is written as {landing square, captured square}, and the options come in the
// same direction order as the simple moves.
TEST(RuleBook, CaptureOptions) {
    const CaptureCase cases[] = {
        {"empty square", english, board_with(8, {}), {4, 3}, {}},
        {"man forward only",
         english,
         board_with(8, {{4, 3, 'w'}, {3, 2, 'b'}, {5, 4, 'b'}}),
         {4, 3},
         {{{2, 1}, {3, 2}}}},
        {"man backward after forward",
         russian,
         board_with(8, {{4, 3, 'w'}, {3, 2, 'b'}, {5, 4, 'b'}}),
         {4, 3},
         {{{2, 1}, {3, 2}}, {{6, 5}, {5, 4}}}},
        {"own piece is not jumped", english, board_with(8, {{4, 3, 'w'}, {3, 2, 'w'}}), {4, 3}, {}},
        {"landing must be empty",
         english,
         board_with(8, {{4, 3, 'w'}, {3, 2, 'b'}, {2, 1, 'b'}}),
         {4, 3},
         {}},
        {"black man on the last row",
         english,
         board_with(8, {{7, 2, 'b'}, {6, 1, 'w'}}),
         {7, 2},
         {}},
        {"short king jumps all four",
         english,
         board_with(8, {{4, 3, 'W'}, {5, 2, 'b'}, {3, 4, 'B'}}),
         {4, 3},
         {{{2, 5}, {3, 4}}, {{6, 1}, {5, 2}}}},
        {"flying king: three landings, nearest first",
         russian,
         board_with(8, {{7, 0, 'W'}, {6, 1, 'b'}}),
         {7, 0},
         {{{5, 2}, {6, 1}},
          {{4, 3}, {6, 1}},
          {{3, 4}, {6, 1}},
          {{2, 5}, {6, 1}},
          {{1, 6}, {6, 1}},
          {{0, 7}, {6, 1}}}},
        {"flying king: between two enemies only",
         russian,
         board_with(8, {{7, 0, 'W'}, {5, 2, 'b'}, {3, 4, 'b'}}),
         {7, 0},
         {{{4, 3}, {5, 2}}}},
        {"flying king: own piece first",
         russian,
         board_with(8, {{7, 0, 'W'}, {5, 2, 'w'}, {3, 4, 'b'}}),
         {7, 0},
         {}},
        {"flying king: two pieces side by side",
         russian,
         board_with(8, {{7, 0, 'W'}, {5, 2, 'b'}, {4, 3, 'b'}}),
         {7, 0},
         {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(
            RuleBook(variant(t.variant)).capture_options_from(t.board, t.from.row, t.from.col),
            t.options);
    }
}

// The arguments are read here as board, from row and column, to row and column, then the captured
// square's row and column. The result pairs a new board with whether the piece was crowned.
TEST(RuleBook, ApplyCaptureForCount) {
    const RuleBook rules(variant(english));
    const Board board = board_with(8, {{2, 1, 'w'}, {1, 2, 'b'}, {5, 2, 'b'}, {1, 4, 'W'}});
    // The white man moves from (2, 1) over (1, 2) and lands on row 0. On the returned board the
    // captured man is gone and the mover has become 'W'.
    auto [crowned_board, crowned] = rules.apply_capture_for_count(board, 2, 1, 0, 3, 1, 2);
    EXPECT_TRUE(crowned);
    EXPECT_EQ(crowned_board, board_with(8, {{0, 3, 'W'}, {5, 2, 'b'}, {1, 4, 'W'}}));
    // The input board is left as it was, because the result is a separate board.
    EXPECT_EQ(board, board_with(8, {{2, 1, 'w'}, {1, 2, 'b'}, {5, 2, 'b'}, {1, 4, 'W'}}));
    EXPECT_FALSE(rules.apply_capture_for_count(board, 1, 4, 3, 6, 2, 5).second);  // a king
    const Board black = board_with(8, {{2, 3, 'b'}, {1, 2, 'w'}});
    // A black man that reaches row 0 is not crowned, because black crowns on the last row.
    EXPECT_FALSE(rules.apply_capture_for_count(black, 2, 3, 0, 1, 1, 2).second);
}

struct ChainCase {
    const char* name;
    std::size_t variant;
    Board board;
    Square from;
    int length;
};

// Each result is a count of pieces taken in the best chain from the square, and 0 means no capture
// from there.
TEST(RuleBook, MaxCapturesFrom) {
    const ChainCase cases[] = {
        {"empty square", english, board_with(8, {}), {4, 3}, 0},
        {"no capture", english, board_with(8, {{5, 2, 'w'}}), {5, 2}, 0},
        {"one jump", english, board_with(8, {{5, 2, 'w'}, {4, 3, 'b'}}), {5, 2}, 1},
        {"two jumps", english, board_with(8, {{5, 2, 'w'}, {4, 3, 'b'}, {2, 5, 'b'}}), {5, 2}, 2},
        // The first option (up-left) takes one; the second takes two.
        {"longer chain counts whatever comes first",
         english,
         board_with(8, {{5, 4, 'w'}, {4, 3, 'b'}, {4, 5, 'b'}, {2, 5, 'b'}}),
         {5, 4},
         2},
        {"crowned under promotion_ends stops",
         english,
         board_with(8, {{2, 1, 'w'}, {1, 2, 'b'}, {1, 4, 'b'}}),
         {2, 1},
         1},
        {"crowned without promotion_ends goes on as a king",
         russian,
         board_with(8, {{2, 1, 'w'}, {1, 2, 'b'}, {1, 4, 'b'}}),
         {2, 1},
         2},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(RuleBook(variant(t.variant)).max_captures_from(t.board, t.from.row, t.from.col),
                  t.length);
    }
}

// The italian kings are short. White's king on (5, 2) jumps (4, 3) and then (2, 5), which gives 2.
// Black's man on (4, 3) could only jump the king, but its landing on (6, 1) is taken.
TEST(RuleBook, PlayerWideScans) {
    const RuleBook rules(variant(italian));
    const Board board =
        board_with(8, {{5, 2, 'W'}, {4, 3, 'b'}, {2, 5, 'b'}, {6, 1, 'w'}, {7, 0, 'w'}});
    EXPECT_TRUE(rules.player_has_capture(board, Colour::white));
    EXPECT_EQ(rules.player_max_capture_count(board, Colour::white), 2);
    EXPECT_FALSE(rules.player_has_capture(board, Colour::black));
    EXPECT_EQ(rules.player_max_capture_count(board, Colour::black), 0);
    const Board nobody = board_with(8, {{4, 3, 'b'}});
    EXPECT_FALSE(rules.player_has_capture(nobody, Colour::white));
    EXPECT_EQ(rules.player_max_capture_count(nobody, Colour::white), 0);
    const RuleBook ten(variant(international));
    // Ten-square rules applied to an 8-row board throw instead of scanning only the rows that
    // exist.
    EXPECT_THROW(ten.player_max_capture_count(board, Colour::white),
                 std::out_of_range);  // board too small
}

// promote_if_needed changes the state's board in place. It returns true only when it turns a man
// into a king: white on row 0 or black on row 7.
TEST(RuleBook, PromoteIfNeeded) {
    GameState s;
    s.set_board(board_with(8, {{0, 1, 'w'}, {0, 3, 'W'}, {7, 2, 'b'}, {0, 5, 'b'}}));
    const RuleBook rules(variant(english));
    EXPECT_TRUE(rules.promote_if_needed(s, 0, 1));
    EXPECT_FALSE(rules.promote_if_needed(s, 0, 3));
    EXPECT_TRUE(rules.promote_if_needed(s, 7, 2));
    EXPECT_FALSE(rules.promote_if_needed(s, 0, 5));
    // An empty square returns false and changes nothing.
    EXPECT_FALSE(rules.promote_if_needed(s, 4, 3));
    EXPECT_EQ(s.board(), board_with(8, {{0, 1, 'W'}, {0, 3, 'W'}, {7, 2, 'B'}, {0, 5, 'b'}}));
}

}  // namespace
}  // namespace vorlan
