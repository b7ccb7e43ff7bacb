// The work bound of one search for a move: no real search comes near it, and a crafted board
// that would take minutes is searched within it, to the same legal move every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>

#include "ai/search.hpp"
#include "tests/ai/game_positions.hpp"

namespace vorlan {
namespace {

constexpr int depth = 5;

TEST(SearchWork, RealSearchesCompleteFarBelowTheBound) {
    std::uint64_t most = 0;
    for (const test::PositionSet& set : test::variant_positions()) {
        const engine::Ruleset rules(rules_from(set.record));
        for (const test::GamePosition& p : set.positions) {
            engine::Search search(rules, p.board);
            engine::MoveList root;
            if (!search.best_move(colour_of_letter(p.colour), depth, root)) continue;
            EXPECT_EQ(search.depth_completed(), depth) << set.name << ", " << p.kind;
            most = std::max(most, search.work());
        }
    }
    std::cout << "most work of a depth-" << depth << " search: " << most << " of "
              << engine::search_work_bound << '\n';
    EXPECT_LT(most, engine::search_work_bound);
}

TEST(SearchWork, CrowdedKingsAreSearchedWithinTheBound) {
    const Board board = test::crowded_kings();
    const engine::Ruleset rules(test::lattice_rules(26, true));
    struct Searched {
        std::size_t move;
        std::uint64_t work;
        int depth;
    };
    const auto search_once = [&] {
        engine::Search search(rules, board);
        engine::MoveList root;
        const auto best = search.best_move(Colour::white, depth, root);
        EXPECT_TRUE(best);
        EXPECT_LT(*best, root.size());
        return Searched{*best, search.work(), search.depth_completed()};
    };
    const Searched first = search_once();
    std::cout << "work " << first.work << ", depth completed " << first.depth << '\n';
    EXPECT_LT(first.depth, depth);
    // The full-depth search and the shallower ones each stop within one evaluation past
    // their budget.
    EXPECT_LT(first.work, 2 * engine::search_work_bound + engine::search_work_bound / 10);

    const Searched again = search_once();
    EXPECT_EQ(again.move, first.move);
    EXPECT_EQ(again.work, first.work);
    EXPECT_EQ(again.depth, first.depth);
}

}  // namespace
}  // namespace vorlan
