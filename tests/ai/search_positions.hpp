// Positions the search is measured on and held to: the start of every variant, middlegames
// with kings and 10 by 10 positions with flying-king captures, taken from self-played games;
// most are the slowest of their kind found there.
#pragma once

#include <string>
#include <vector>

#include "rules/board.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan::test {

// One measured position: name has the form "variant/label" and keys the node counts of the
// signature test, variant picks the rules through test::ai_for, and board holds one string per
// row, row 0 first, with '.', b, w, B and W.
struct SearchPosition {
    std::string name;
    const char* variant;
    Board board;
    char color;  // the side to move
};

// Builds the list afresh on each call, so a test that changes a board leaves other tests
// untouched. Start positions come first, in the order of variants(), then the fixed positions in
// the order written.
inline std::vector<SearchPosition> search_positions() {
    std::vector<SearchPosition> all;
    // Every variant opens with white to move on a start board of its own size, named after the
    // variant with "/opening".
    for (const auto& v : variants())
        all.push_back(
            {std::string(v.name) + "/opening", v.name, test::start_board(v.rules.size), 'w'});
    // Each board below has as many strings as its variant's size, eight for the 8 by 8 variants
    // and ten for international; black men advance towards higher rows and white men towards row
    // 0. The signature test requires each name to appear once in its table and sums the counts to
    // its signature, so a position added here needs its count and a new total there.
    all.insert(all.end(),
               {
                   {"english/kings",
                    "english",
                    {"...b....", "......w.", ".......b", "..W.b...", ".....b..", "........",
                     ".b.B....", "....B.B."},
                    'b'},
                   {"spanish/kings",
                    "spanish",
                    {".b...b..", "........", "...b...b", "W.......", "...B....", "w.....w.",
                     "........", "..w.w.w."},
                    'w'},
                   {"italian/kings",
                    "italian",
                    {".b.W....", "........", "...b.b.b", "b.......", "........", "w.B.B...",
                     ".......b", "........"},
                    'b'},
                   {"russian/king-capture",
                    "russian",
                    {".b...b.W", "b.......", "...b....", "..b.....", ".....w.b", "w.......",
                     "...w...w", "w.w...w."},
                    'w'},
                   {"russian/three-kings",
                    "russian",
                    {"........", "........", "........", "........", "...W.B..", "........",
                     "........", "....B..."},
                    'b'},
                   {"brazilian/king-capture",
                    "brazilian",
                    {".b...b.b", "b.......", "...b....", "W.....b.", "........", "..w.....",
                     ".w.w...w", "w.w.w.w."},
                    'w'},
                   {"international/middlegame",
                    "international",
                    {".b.b.b.b.b", "b.......b.", "...b.b...b", "b.b.......", "..........",
                     "......b...", "...w.....w", "w.......w.", ".w.w...w..", "w.w.w.w.w."},
                    'b'},
                   {"international/kings",
                    "international",
                    {".b.b.b.b.b", "..........", ".b.b.b.b.b", "b.........", "...b.B...w",
                     "..........", ".....w...w", "......w...", "...w......", ".........."},
                    'b'},
                   {"international/king-capture",
                    "international",
                    {".....b.b.b", "b.W.b.....", ".....b.b.b", "b.b...b...", "..........",
                     "..........", ".......w.w", "w.w...w...", ".......w.w", "w.w.w.w.w."},
                    'w'},
                   {"international/late-middlegame",
                    "international",
                    {".b.b.b.b.b", "b.........", "...b.b.b.b", "b.........", "...b.....w",
                     "..........", ".........w", "....w.....", "...w.w...B", ".........."},
                    'b'},
                   {"international/endgame",
                    "international",
                    {".b........", "..........", ".B........", "..........", ".....W.b..",
                     "b.........", "..........", "w.w.w.....", "..........", "..w.w....."},
                    'b'},
               });
    return all;
}

}  // namespace vorlan::test
