// The search's signature: how many positions the depth-5 search visits on a fixed set of
// positions of every variant. Any change of move generation, move order or pruning shows
// here; a change meant to alter the search updates the figures with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "ai/ai.hpp"
#include "ai/search.hpp"
#include "tests/ai/search_positions.hpp"
#include "tests/ai/support.hpp"

namespace vorlan {
namespace {

constexpr int depth = 5;

const std::map<std::string, std::uint64_t> nodes_of = {
    {"english/opening", 977},
    {"international/opening", 3427},
    {"spanish/opening", 1175},
    {"italian/opening", 982},
    {"russian/opening", 1170},
    {"brazilian/opening", 1175},
    {"english/kings", 5730},
    {"spanish/kings", 16866},
    {"italian/kings", 6476},
    {"russian/king-capture", 4871},
    {"russian/three-kings", 14067},
    {"brazilian/king-capture", 5602},
    {"international/middlegame", 14288},
    {"international/kings", 31789},
    {"international/king-capture", 23506},
    {"international/late-middlegame", 44685},
    {"international/endgame", 22187},
};
constexpr std::uint64_t signature = 198973;

TEST(NodeSignature, DepthFiveSearch) {
    std::uint64_t total = 0;
    for (const test::SearchPosition& p : test::search_positions()) {
        AI ai = test::ai_for(p.variant, depth);
        ai.board = p.board;
        const engine::Ruleset rules(ai.rules_values());
        engine::Search search(rules, p.board);
        engine::MoveList root;
        const auto best = search.best_move(colour_of_letter(p.color), depth, root);
        ASSERT_TRUE(best) << p.name;
        ASSERT_EQ(nodes_of.count(p.name), 1u) << p.name;
        EXPECT_EQ(search.nodes(), nodes_of.at(p.name)) << p.name;
        total += search.nodes();

        // The search counted is the one next_move runs.
        MovePath chosen;
        const engine::Sq* sq = root.path(root[*best]);
        for (int k = 0; k < root[*best].length; ++k)
            chosen.push_back({rules.row(sq[k]), rules.col(sq[k])});
        EXPECT_EQ(ai.next_move(p.color), chosen) << p.name;
    }
    EXPECT_EQ(total, signature);
}

}  // namespace
}  // namespace vorlan
