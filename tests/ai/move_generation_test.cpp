/*
 * Tests the AI's move generator on hand-built boards: the order moves come out in, compulsory and
 * maximum capture as each variant sets them, crowning inside a capture chain, flying-king rays,
 * backward moves and captures of men, empty results, capture counting, and refusal of boards that
 * don't fit the rules. Expected lists are compared with EXPECT_EQ, so order is part of every
 * check: pieces come in row-then-column scan order, and each piece's moves come in a fixed
 * direction order.
 */
#include <gtest/gtest.h>

#include "ai/ai.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using test::ai_for;
using test::board_with;
using test::path;
using Paths = std::vector<MovePath>;

TEST(MoveGeneration, ScanAndDirectionOrderOfSimpleMoves) {
    const AI ai = ai_for("english");
    const Board start = test::start_board(8);
    // Black men move toward higher rows; each man gives its left target before its right.
    EXPECT_EQ(ai.get_legal_moves(start, 'b'),
              (Paths{path({{2, 1}, {3, 0}}), path({{2, 1}, {3, 2}}), path({{2, 3}, {3, 2}}),
                     path({{2, 3}, {3, 4}}), path({{2, 5}, {3, 4}}), path({{2, 5}, {3, 6}}),
                     path({{2, 7}, {3, 6}})}));
    EXPECT_EQ(ai.get_legal_moves(start, 'w'),
              (Paths{path({{5, 0}, {4, 1}}), path({{5, 2}, {4, 1}}), path({{5, 2}, {4, 3}}),
                     path({{5, 4}, {4, 3}}), path({{5, 4}, {4, 5}}), path({{5, 6}, {4, 5}}),
                     path({{5, 6}, {4, 7}})}));
}

TEST(MoveGeneration, FlyingKingSlidesNearestFirstInDiagonalOrder) {
    const AI ai = ai_for("russian");
    const Board b = board_with(8, {{4, 3, 'B'}, {6, 1, 'b'}});
    // Rays run toward row 0 left, toward row 0 right, then toward row 7 left and right, nearest
    // square first; the black man on (6, 1) cuts the third ray after (5, 2).
    EXPECT_EQ(ai.get_simple_moves_for_piece(b, 4, 3),
              (Paths{path({{4, 3}, {3, 2}}), path({{4, 3}, {2, 1}}), path({{4, 3}, {1, 0}}),
                     path({{4, 3}, {3, 4}}), path({{4, 3}, {2, 5}}), path({{4, 3}, {1, 6}}),
                     path({{4, 3}, {0, 7}}), path({{4, 3}, {5, 2}}), path({{4, 3}, {5, 4}}),
                     path({{4, 3}, {6, 5}}), path({{4, 3}, {7, 6}})}));
    // Without flying kings a king steps one square in each direction.
    EXPECT_EQ(ai_for("english").get_simple_moves_for_piece(b, 4, 3),
              (Paths{path({{4, 3}, {3, 2}}), path({{4, 3}, {3, 4}}), path({{4, 3}, {5, 2}}),
                     path({{4, 3}, {5, 4}})}));
}

TEST(MoveGeneration, CaptureIsCompulsoryForTheWholeSide) {
    const Board b = board_with(8, {{2, 3, 'b'}, {3, 4, 'w'}, {0, 1, 'b'}, {1, 6, 'b'}});
    for (const auto& v : test::variants()) {
        if (v.rules.size != 8) continue;
        // (2, 3) can jump (3, 4) to (4, 5), so the simple moves of (0, 1) and (1, 6) drop out in
        // every 8-square variant.
        EXPECT_EQ(ai_for(v.name).get_legal_moves(b, 'b'), Paths{path({{2, 3}, {4, 5}})}) << v.name;
    }
}

TEST(MoveGeneration, CapturesDepthFirstAndTheMaximumCaptureFilter) {
    // A non-flying king with three first legs: up-left ends at once, up-right goes on.
    const Board king =
        board_with(8, {{3, 2, 'B'}, {2, 1, 'w'}, {2, 3, 'w'}, {2, 5, 'w'}, {4, 3, 'w'}});
    // Each first leg is followed to its end before the next direction begins: the up-right leg to
    // (1, 4) goes on over (2, 5) to (3, 6). English keeps all three paths; Italian keeps only the
    // two-capture one.
    const Paths all{path({{3, 2}, {1, 0}}), path({{3, 2}, {1, 4}, {3, 6}}), path({{3, 2}, {5, 4}})};
    EXPECT_EQ(ai_for("english").get_legal_moves(king, 'b'), all);
    EXPECT_EQ(ai_for("italian").get_legal_moves(king, 'b'), Paths{all[1]});

    // Two men: the first in scan order takes one piece, the second two.
    const Board men =
        board_with(8, {{1, 0, 'b'}, {2, 1, 'w'}, {1, 4, 'b'}, {2, 5, 'w'}, {4, 5, 'w'}});
    // Scan order lists the one-capture man first, but Italian's filter keeps the later man's
    // longer chain.
    const Paths both{path({{1, 0}, {3, 2}}), path({{1, 4}, {3, 6}, {5, 4}})};
    EXPECT_EQ(ai_for("english").get_legal_moves(men, 'b'), both);
    EXPECT_EQ(ai_for("italian").get_legal_moves(men, 'b'), Paths{both[1]});
}

TEST(MoveGeneration, CrowningInTheMiddleOfAChain) {
    struct Case {
        bool promotion_ends, flying_kings;
        Paths expected;
    };
    // A black man crowned on row 7 by its first jump, with a further capture open to a king.
    const Board b = board_with(8, {{5, 2, 'b'}, {6, 3, 'w'}, {6, 5, 'w'}});
    // The jump over (6, 3) lands on row 7. When promotion ends the turn, the chain stops there
    // whatever the king rule; otherwise the new king takes (6, 5), landing on (5, 6) only without
    // flight, or on (5, 6) and (4, 7) with it.
    const Case cases[] = {
        {true, false, {path({{5, 2}, {7, 4}})}},
        {true, true, {path({{5, 2}, {7, 4}})}},
        {false, false, {path({{5, 2}, {7, 4}, {5, 6}})}},
        {false, true, {path({{5, 2}, {7, 4}, {5, 6}}), path({{5, 2}, {7, 4}, {4, 7}})}},
    };
    for (const Case& c : cases) {
        AI ai;
        ai.mode =
            RulesRecord({{"promotion_ends", c.promotion_ends}, {"flying_kings", c.flying_kings}});
        EXPECT_EQ(ai.get_legal_moves(b, 'b'), c.expected)
            << c.promotion_ends << " " << c.flying_kings;
    }
}

TEST(MoveGeneration, FlyingKingCaptureLandsOnEverySquareBeyond) {
    const AI ai = ai_for("international");
    const Board lone = board_with(10, {{9, 0, 'B'}, {6, 3, 'w'}});
    // Beyond (6, 3) the ray is empty, so every square from (5, 4) to (0, 9) is a landing, nearest
    // first.
    EXPECT_EQ(ai.get_captures_for_piece(lone, 9, 0),
              (Paths{path({{9, 0}, {5, 4}}), path({{9, 0}, {4, 5}}), path({{9, 0}, {3, 6}}),
                     path({{9, 0}, {2, 7}}), path({{9, 0}, {1, 8}}), path({{9, 0}, {0, 9}})}));

    // From (4, 5) a second man can be taken: that landing square gives the longer paths
    // in its place, and the maximum-capture rule keeps only those.
    const Board more = board_with(10, {{9, 0, 'B'}, {6, 3, 'w'}, {2, 3, 'w'}});
    const Paths all{path({{9, 0}, {5, 4}}),         path({{9, 0}, {4, 5}, {1, 2}}),
                    path({{9, 0}, {4, 5}, {0, 1}}), path({{9, 0}, {3, 6}}),
                    path({{9, 0}, {2, 7}}),         path({{9, 0}, {1, 8}}),
                    path({{9, 0}, {0, 9}})};
    // get_captures_for_piece returns one-capture and two-capture paths together; only
    // get_legal_moves cuts them down to the longest.
    EXPECT_EQ(ai.get_captures_for_piece(more, 9, 0), all);
    EXPECT_EQ(ai.get_legal_moves(more, 'b'), (Paths{all[1], all[2]}));
}

TEST(MoveGeneration, FlyingKingRays) {
    const AI ai = ai_for("russian");
    struct Case {
        const char* what;
        Board board;
        Paths captures;
    };
    // With one square between the men, the king must land on (4, 3), the only empty square before
    // (3, 4), and from there it takes (3, 4); the one-leg path to (4, 3) is not listed on its own.
    const Case cases[] = {
        {"two men side by side", board_with(8, {{7, 0, 'B'}, {5, 2, 'w'}, {4, 3, 'w'}}), {}},
        {"one square between them",
         board_with(8, {{7, 0, 'B'}, {5, 2, 'w'}, {3, 4, 'w'}}),
         {path({{7, 0}, {4, 3}, {2, 5}}), path({{7, 0}, {4, 3}, {1, 6}}),
          path({{7, 0}, {4, 3}, {0, 7}})}},
        {"own piece first", board_with(8, {{7, 0, 'B'}, {6, 1, 'b'}, {5, 2, 'w'}}), {}},
        {"own piece directly beyond", board_with(8, {{7, 0, 'B'}, {5, 2, 'w'}, {4, 3, 'b'}}), {}},
        {"king beyond the gap",
         board_with(8, {{7, 0, 'B'}, {4, 3, 'W'}}),
         {path({{7, 0}, {3, 4}}), path({{7, 0}, {2, 5}}), path({{7, 0}, {1, 6}}),
          path({{7, 0}, {0, 7}})}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ai.get_captures_for_piece(c.board, 7, 0), c.captures) << c.what;
}

TEST(MoveGeneration, MenCaptureBackwardOnlyWhenAllowed) {
    // The man on (4, 3) could only jump backward over (3, 2).
    const Board b = board_with(8, {{4, 3, 'b'}, {3, 2, 'w'}, {0, 1, 'b'}});
    // The jump over (3, 2) is backward for a black man. English forbids it and falls back to
    // simple moves; Russian allows it, which makes it compulsory.
    EXPECT_EQ(ai_for("english").get_legal_moves(b, 'b'),
              (Paths{path({{0, 1}, {1, 0}}), path({{0, 1}, {1, 2}}), path({{4, 3}, {5, 2}}),
                     path({{4, 3}, {5, 4}})}));
    EXPECT_EQ(ai_for("russian").get_legal_moves(b, 'b'), Paths{path({{4, 3}, {2, 1}})});
}

TEST(MoveGeneration, MenMoveBackwardOnlyWhenAllowed) {
    AI ai;
    ai.mode = RulesRecord({{"men_move_backward", true}});
    const Board b = board_with(8, {{4, 3, 'w'}});
    // Steps toward row 0 come first, as in the fixed direction order.
    EXPECT_EQ(ai.get_legal_moves(b, 'w'), (Paths{path({{4, 3}, {3, 2}}), path({{4, 3}, {3, 4}}),
                                                 path({{4, 3}, {5, 2}}), path({{4, 3}, {5, 4}})}));
}

TEST(MoveGeneration, NothingToMove) {
    const AI ai = ai_for("english");
    // Both step squares of the man on (0, 1) are taken, its jump over (1, 2) would land on the
    // occupied (2, 3), and its jump over (1, 0) would leave the board.
    const Board blocked = board_with(8, {{0, 1, 'b'}, {1, 0, 'w'}, {1, 2, 'w'}, {2, 3, 'w'}});
    EXPECT_TRUE(ai.get_legal_moves(blocked, 'b').empty());
    EXPECT_TRUE(ai.get_legal_moves(board_with(8, {{1, 0, 'w'}}), 'b').empty());
    // An empty square or an unknown colour letter gives an empty list, not an exception.
    EXPECT_TRUE(ai.get_simple_moves_for_piece(blocked, 4, 4).empty());
    EXPECT_TRUE(ai.get_captures_for_piece(blocked, 4, 4).empty());
    EXPECT_TRUE(ai.get_legal_moves(blocked, 'x').empty());
}

TEST(MoveGeneration, CaptureCount) {
    // No board is passed, so the count comes from the path alone: in these cases a diagonal leg
    // longer than one square counts as one capture, and a one-square or non-diagonal leg counts as
    // none.
    EXPECT_EQ(AI::capture_count(path({{5, 0}, {3, 2}, {1, 4}})), 2);
    EXPECT_EQ(AI::capture_count(path({{5, 0}, {4, 1}})), 0);
    EXPECT_EQ(AI::capture_count(path({{0, 0}, {3, 3}})), 1);
    EXPECT_EQ(AI::capture_count(path({{0, 0}, {2, 3}})), 0);
}

TEST(MoveGeneration, BoardThatDoesNotFitTheRulesIsRefused) {
    const AI ai = ai_for("international");
    // A board sized for another variant, or one holding an unknown letter, throws
    // invalid_argument; a row one past the edge throws out_of_range.
    EXPECT_THROW(ai.get_legal_moves(test::start_board(8), 'w'), std::invalid_argument);
    Board odd = test::start_board(10);
    odd[4][4] = 'x';
    EXPECT_THROW(ai.get_legal_moves(odd, 'w'), std::invalid_argument);
    EXPECT_THROW(ai.get_captures_for_piece(test::start_board(10), 10, 0), std::out_of_range);
}

}  // namespace
}  // namespace vorlan
