// Move path counts from the start positions, colours alternating, white first.
#include <gtest/gtest.h>

#include "ai/ai.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

std::uint64_t public_perft(const AI& ai, const Board& board, char color, int depth) {
    if (depth == 0) return 1;
    std::uint64_t total = 0;
    for (const MovePath& m : ai.get_legal_moves(board, color))
        total += public_perft(ai, ai.apply_move(board, m), AI::opponent(color), depth - 1);
    return total;
}

struct Figures {
    const char* variant;
    std::vector<std::uint64_t> counts;  // depth 1 upward
};

// English and international: published figures for these rules. The other four play the
// english figures to depth 4: the first capture comes at ply 3, always a single forward
// jump, and after it no man of the side to move stands in front of an empty square across
// an enemy, so neither backward captures nor the longest-capture rule have anything to
// change yet, and no king exists before ply 5.
const Figures figures[] = {
    {"english", {7, 49, 302, 1469, 7361, 36768}},
    {"international", {9, 81, 658, 4265, 27117, 167140}},
    {"spanish", {7, 49, 302, 1469}},
    {"italian", {7, 49, 302, 1469}},
    {"russian", {7, 49, 302, 1469}},
    {"brazilian", {7, 49, 302, 1469}},
};

TEST(Perft, StartPositions) {
    for (const Figures& f : figures) {
        const AI ai = test::ai_for(f.variant);
        const Board start = test::start_board(ai.size());
        for (std::size_t d = 1; d <= f.counts.size(); ++d)
            EXPECT_EQ(perft(ai, start, 'w', static_cast<int>(d)), f.counts[d - 1])
                << f.variant << " depth " << d;
    }
}

// The public move list and apply_move agree with the engine's own make and unmake.
TEST(Perft, PublicOperationsGiveTheSameCounts) {
    for (const Figures& f : figures) {
        const AI ai = test::ai_for(f.variant);
        const Board start = test::start_board(test::rules_of(f.variant).size);
        EXPECT_EQ(public_perft(ai, start, 'w', 4), f.counts[3]) << f.variant;
        EXPECT_EQ(public_perft(ai, start, 'b', 4), f.counts[3]) << f.variant;
    }
}

}  // namespace
}  // namespace vorlan
