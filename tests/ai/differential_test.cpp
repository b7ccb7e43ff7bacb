// The opponent against the plain reference implementation on many positions: random games
// from the start and random placements (pieces on any square), in every variant and under
// rules records that lack keys.
#include <gtest/gtest.h>

#include <random>

#include "ai/ai.hpp"
#include "ai/search.hpp"
#include "tests/ai/reference_ai.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

// The opponent is given record and the reference is built from rules, so each pair must describe
// the same game for the comparison to hold.
struct Config {
    std::string name;
    GameMode record;  // what the opponent is given
    Rules rules;      // what that record means
};

// Every test variant, then records that leave keys out. The "no record" and "empty record" entries
// both expect Rules{}, so a missing key must mean that key's default.
std::vector<Config> configs() {
    std::vector<Config> out;
    for (const auto& v : test::variants())
        out.push_back({v.name, test::record_of(v.name), v.rules});
    out.push_back({"no record", std::nullopt, Rules{}});
    out.push_back({"empty record", RulesRecord{}, Rules{}});
    out.push_back({"10, flying",
                   RulesRecord({{"size", std::int64_t{10}}, {"flying_kings", true}}),
                   {10, false, false, true, false, true}});
    out.push_back(
        {"backward moves, longest, going on",
         RulesRecord(
             {{"max_capture", true}, {"men_move_backward", true}, {"promotion_ends", false}}),
         {8, true, false, false, true, false}});
    out.push_back({"10, backward captures, longest, going on, short kings",
                   RulesRecord({{"size", std::int64_t{10}},
                                {"men_capture_backward", true},
                                {"promotion_ends", false},
                                {"max_capture", true}}),
                   {10, false, true, false, true, false}});
    // Boards above 10 by 10 take the engine's per-piece path.
    out.push_back({"12, flying, longest, going on",
                   RulesRecord({{"size", std::int64_t{12}},
                                {"men_capture_backward", true},
                                {"flying_kings", true},
                                {"max_capture", true},
                                {"promotion_ends", false}}),
                   {12, false, true, true, true, false}});
    out.push_back({"6, backward moves",
                   RulesRecord({{"size", std::int64_t{6}}, {"men_move_backward", true}}),
                   {6, true, false, false, false, true}});
    return out;
}

// Piece density is drawn from 0.15 to 0.45 and the share of kings from 0 to 0.3. For example, a
// density of 0.3 puts about 19 pieces on an 8 by 8 board when any square may be used, or about 10
// when only the 32 playable squares are.
Board random_placement(std::mt19937& rng, int n, bool playable_only) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double density = 0.15 + 0.3 * unit(rng);
    const double kings = 0.3 * unit(rng);
    Board b(n, std::string(n, '.'));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Squares whose row plus column is even stay empty in the playable-only mode.
            if (playable_only && (r + c) % 2 == 0) continue;
            if (unit(rng) >= density) continue;
            const bool white = unit(rng) < 0.5;
            const bool king = unit(rng) < kings;
            b[r][c] = king ? (white ? 'W' : 'B') : (white ? 'w' : 'b');
        }
    }
    return b;
}

// Plays 0 to 70 plies of the reference's legal moves, each chosen uniformly, from the start board
// with white first. It stops early when the side to move has no move.
Board random_game(std::mt19937& rng, const reference::ReferenceAI& ref, int n) {
    Board b = test::start_board(n);
    const int plies = std::uniform_int_distribution<int>(0, 70)(rng);
    char color = 'w';
    for (int i = 0; i < plies; ++i) {
        const auto moves = ref.legal_moves(b, color);
        if (moves.empty()) break;
        b = ref.apply(b,
                      moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)]);
        color = AI::opponent(color);
    }
    return b;
}

// For both colours, checks the listed moves, the evaluation, the board after each listed move and
// a depth-2 minimax. When search is set, it also checks next_move at depth 3. Then it checks
// per-piece simple moves and captures on every occupied square. Each ASSERT ends only this
// function.
void compare(const AI& ai, const reference::ReferenceAI& ref, const Board& b, std::mt19937& rng,
             bool search) {
    const int n = static_cast<int>(b.size());
    for (char color : {'w', 'b'}) {
        const auto moves = ref.legal_moves(b, color);
        ASSERT_EQ(ai.get_legal_moves(b, color), moves) << color;
        ASSERT_EQ(ai.evaluate(b, color), ref.evaluate(b, color)) << color;
        for (const MovePath& m : moves) ASSERT_EQ(ai.apply_move(b, m), ref.apply(b, m));

        std::uniform_int_distribution<int> offset(-60, 60);
        const int centre = ref.evaluate(b, color);
        // beta is alpha plus a non-negative offset, so the window is never inverted but may be
        // empty. For example, a centre of 10 with offsets -20 and -35 gives alpha -10 and beta 25.
        const int alpha = centre + offset(rng), beta = alpha + std::abs(offset(rng));
        // Of the 121 possible offsets, 60 are positive, so maximizing is slightly less often true
        // than false.
        const bool maximizing = offset(rng) > 0;
        ASSERT_EQ(ai.minimax(b, 2, alpha, beta, maximizing, color, AI::opponent(color)),
                  ref.minimax(b, 2, alpha, beta, maximizing, color, AI::opponent(color)));
        if (search) {
            // A copy, so setting depth and board leaves the shared ai unchanged for the boards
            // that follow.
            AI searcher = ai;
            searcher.depth = 3;
            searcher.board = b;
            ASSERT_EQ(searcher.next_move(color), ref.next_move(b, color, 3)) << color;
        }
    }
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (b[r][c] == '.') continue;
            ASSERT_EQ(ai.get_simple_moves_for_piece(b, r, c), ref.simple_moves(b, r, c));
            ASSERT_EQ(ai.get_captures_for_piece(b, r, c), ref.captures(b, r, c));
        }
    }
}

TEST(Differential, SameResultsAsTheReference) {
    // A fixed seed makes every board, window and failure reproducible.
    std::mt19937 rng(20240611);
    for (const Config& config : configs()) {
        AI ai;
        ai.mode = config.record;
        const reference::ReferenceAI ref(config.rules);
        for (int i = 0; i < 120; ++i) {
            // i % 3 picks a random game (0), a placement on playable squares (1) or a placement
            // anywhere (2); separately, i % 4 == 0 adds the depth-3 search, so i = 4 searches a
            // playable placement.
            const Board b = i % 3 == 0 ? random_game(rng, ref, config.rules.size)
                                       : random_placement(rng, config.rules.size, i % 3 == 1);
            SCOPED_TRACE(config.name + "\n" + ::testing::PrintToString(b));
            compare(ai, ref, b, rng, i % 4 == 0);
            // A fatal failure inside compare returns only from compare, so this check stops the
            // whole test at the first mismatch instead of running on.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// The search behind next_move tries moves in its own order; each root move's score must still
// be exactly what the literal minimax gives it with the full window.
TEST(Differential, OrderedSearchScoresEveryRootMoveExactly) {
    std::mt19937 rng(7);
    for (const Config& config : configs()) {
        AI ai;
        ai.mode = config.record;
        const engine::Ruleset rules(config.rules);
        const reference::ReferenceAI ref(config.rules);
        for (int i = 0; i < 30; ++i) {
            const Board b = random_game(rng, ref, config.rules.size);
            SCOPED_TRACE(config.name + "\n" + ::testing::PrintToString(b));
            const char color = i % 2 ? 'w' : 'b';
            // Each root move is scored one ply shallower, with the opponent to move and the full
            // window. That way no bound from sibling moves can let the ordered search return
            // anything but the exact value.
            const int depth = config.rules.size == 8 ? 5 : 4;
            for (const MovePath& m : ai.get_legal_moves(b, color)) {
                const Board after = ai.apply_move(b, m);
                engine::Search ordered(rules, after);
                const char opp = AI::opponent(color);
                // ordered_search takes Colour values, so the letters are converted, while minimax
                // keeps the letter form.
                ASSERT_EQ(
                    ordered.ordered_search(depth - 1, -engine::infinity, engine::infinity, false,
                                           colour_of_letter(color), colour_of_letter(opp)),
                    ai.minimax(after, depth - 1, -engine::infinity, engine::infinity, false, color,
                               opp));
            }
        }
    }
}

}  // namespace
}  // namespace vorlan
