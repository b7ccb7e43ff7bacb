#include <gtest/gtest.h>

#include <climits>

#include "ai/ai.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using test::ai_for;
using test::board_with;
using test::path;

TEST(Evaluation, StartPositionsAreEven) {
    for (const auto& v : test::variants()) {
        const AI ai = ai_for(v.name);
        const Board start = test::start_board(v.rules.size);
        EXPECT_EQ(ai.evaluate(start, 'w'), 0) << v.name;
        EXPECT_EQ(ai.evaluate(start, 'b'), 0) << v.name;
    }
}

TEST(Evaluation, Terms) {
    struct Case {
        const char* variant;
        Board board;
        int for_white;
    };
    const Case cases[] = {
        // mobility 5 x 2, man 100 + 3 x 3, centre 8
        {"english", board_with(8, {{4, 3, 'w'}}), 127},
        // a king on row 1 is outside the centre; on row 2, column 5 inside it
        {"english", board_with(8, {{1, 4, 'B'}}), -(20 + 175)},
        {"english", board_with(8, {{2, 5, 'B'}}), -(20 + 175 + 8)},
        // 10 by 10: a flying king with 13 moves in the centre, with 11 just outside it
        {"international", board_with(10, {{7, 7, 'W'}}), 65 + 175 + 8},
        {"international", board_with(10, {{8, 8, 'W'}}), 55 + 175},
        // under compulsory capture only the capture counts for white's mobility
        {"english", board_with(8, {{4, 3, 'w'}, {3, 4, 'b'}, {7, 0, 'w'}}),
         5 * (1 - 1) + (109 + 8) + 100 - (109 + 8)},
    };
    for (const Case& c : cases) {
        const AI ai = ai_for(c.variant);
        EXPECT_EQ(ai.evaluate(c.board, 'w'), c.for_white) << ::testing::PrintToString(c.board);
        EXPECT_EQ(ai.evaluate(c.board, 'b'), -c.for_white) << ::testing::PrintToString(c.board);
    }
}

TEST(ApplyMove, RemovesWhatEachLegJumpsAndCrowns) {
    const AI ai = ai_for("russian");
    const Board jump = board_with(8, {{2, 1, 'b'}, {3, 2, 'w'}});
    EXPECT_EQ(ai.apply_move(jump, path({{2, 1}, {4, 3}})), board_with(8, {{4, 3, 'b'}}));

    const Board slide = board_with(8, {{7, 0, 'B'}, {0, 1, 'w'}});
    EXPECT_EQ(ai.apply_move(slide, path({{7, 0}, {3, 4}})),
              board_with(8, {{3, 4, 'B'}, {0, 1, 'w'}}));

    const Board long_capture = board_with(8, {{7, 0, 'B'}, {4, 3, 'w'}, {2, 5, 'w'}});
    EXPECT_EQ(ai.apply_move(long_capture, path({{7, 0}, {3, 4}})),
              board_with(8, {{3, 4, 'B'}, {2, 5, 'w'}}));

    // Crowned on row 7 by the first leg, the piece ends as a king on row 4.
    const Board chain = board_with(8, {{5, 2, 'b'}, {6, 3, 'w'}, {5, 6, 'w'}});
    EXPECT_EQ(ai.apply_move(chain, path({{5, 2}, {7, 4}, {4, 7}})), board_with(8, {{4, 7, 'B'}}));
    const Board no_crown = board_with(8, {{2, 1, 'b'}, {3, 2, 'w'}, {5, 4, 'w'}});
    EXPECT_EQ(ai.apply_move(no_crown, path({{2, 1}, {4, 3}, {6, 5}})),
              board_with(8, {{6, 5, 'b'}}));
}

TEST(NextMove, RefusesWithoutABoard) {
    const AI ai;
    try {
        ai.next_move('w');
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "agent.board must be set before calling next_move().");
    }
}

TEST(NextMove, NoneWithoutALegalMove) {
    AI ai = ai_for("english");
    ai.board = board_with(8, {{0, 1, 'b'}, {1, 0, 'w'}, {1, 2, 'w'}, {2, 3, 'w'}});
    EXPECT_EQ(ai.next_move('b'), std::nullopt);
}

TEST(NextMove, OnlyMoveIsPlayedWhateverItsScore) {
    // The capture loses the man to the recapture from (5, 6), but it is the only legal move.
    AI ai = ai_for("english");
    ai.board = board_with(8, {{2, 3, 'b'}, {3, 4, 'w'}, {5, 6, 'w'}, {6, 7, 'w'}});
    EXPECT_EQ(ai.next_move('b'), path({{2, 3}, {4, 5}}));
}

TEST(NextMove, FirstOfEquallyScoredMovesIsKept) {
    // Both moves of the lone man score the same at every depth: the first one listed wins.
    for (int depth : {1, 2, 5}) {
        AI ai = ai_for("english", depth);
        ai.board = board_with(8, {{0, 3, 'b'}});
        EXPECT_EQ(ai.next_move('b'), path({{0, 3}, {1, 2}})) << depth;
    }
}

TEST(NextMove, DepthOneTakesTheBestEvaluation) {
    // The second move reaches the centre: 8 more.
    AI ai = ai_for("english", 1);
    ai.board = board_with(8, {{1, 2, 'b'}});
    EXPECT_EQ(ai.next_move('b'), path({{1, 2}, {2, 3}}));
    EXPECT_EQ(ai.minimax(ai.apply_move(*ai.board, path({{1, 2}, {2, 3}})), 0, INT_MIN + 1, INT_MAX,
                         false, 'b', 'w'),
              ai.evaluate(board_with(8, {{2, 3, 'b'}}), 'b'));
}

TEST(NextMove, AvoidsALossTheSearchSees) {
    // (2, 3)-(3, 2) would be jumped by the white man on (4, 1); (2, 3)-(3, 4) is safe.
    AI ai = ai_for("english", 3);
    ai.board = board_with(8, {{2, 3, 'b'}, {4, 1, 'w'}, {7, 6, 'w'}});
    EXPECT_EQ(ai.next_move('b'), path({{2, 3}, {3, 4}}));
}

TEST(NextMove, LeavesItsBoardAsItWas) {
    AI ai = ai_for("international");
    ai.board = test::start_board(10);
    ai.next_move('w');
    EXPECT_EQ(*ai.board, test::start_board(10));
}

}  // namespace
}  // namespace vorlan
