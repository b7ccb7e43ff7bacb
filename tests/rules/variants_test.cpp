/*
 * Checks the fixed table of six variants, that each request returns an independent record, and how
 * prepare_board lays out men for each size. It also checks which GameState fields prepare_board
 * resets and that a record it refuses leaves the state exactly as it was.
 */
#include "rules/variants.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorlan {
namespace {

// Each record must hold exactly these six keys in this order. The size is stored as std::int64_t
// and every flag as bool.
TEST(VariantTable, RowsInOrderWithKeyOrderAndTypes) {
    struct Row {
        std::string_view name;
        std::int64_t size;
        bool mmb, mcb, fk, mc, pe;
    };
    const Row expected[] = {
        {"english", 8, false, false, false, false, true},
        {"international", 10, false, true, true, true, false},
        {"spanish", 8, false, true, true, true, false},
        {"italian", 8, false, false, false, true, true},
        {"russian", 8, false, true, true, false, false},
        {"brazilian", 8, false, true, true, true, false},
    };
    // Fails fast when the table gains or loses a row, before the loop could index past the
    // expected rows.
    ASSERT_EQ(variant_count, std::size(expected));
    for (std::size_t i = 0; i < variant_count; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(variant_names[i], expected[i].name);
        const RulesRecord want({{"size", expected[i].size},
                                {"men_move_backward", expected[i].mmb},
                                {"men_capture_backward", expected[i].mcb},
                                {"flying_kings", expected[i].fk},
                                {"max_capture", expected[i].mc},
                                {"promotion_ends", expected[i].pe}});
        const RulesRecord got = variant_record(i);
        EXPECT_EQ(got, want);  // keys, order and value types
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(*got.find("size")));
        EXPECT_TRUE(std::holds_alternative<bool>(*got.find("flying_kings")));
    }
    // The index one past the last variant throws instead of returning a record.
    EXPECT_THROW(variant_record(variant_count), std::out_of_range);
}

TEST(VariantTable, EachRequestIsAFreshCopy) {
    RulesRecord a = variant_record(1);
    const RulesRecord b = variant_record(1);
    // Changing one returned record must not reach an earlier copy or a later request for the same
    // index.
    a.set("size", std::int64_t{12});
    EXPECT_EQ(b.get_int("size", 0), 10);
    EXPECT_EQ(variant_record(1).get_int("size", 0), 10);
}

// Counts the men of a colour and checks that each stands on a playable square of its rows.
void expect_men(const Board& board, char man, int first_row, int last_row, int count) {
    int seen = 0;
    for (int r = 0; r < static_cast<int>(board.size()); ++r) {
        for (int c = 0; c < static_cast<int>(board[r].size()); ++c) {
            // Playable squares are those where row plus column is odd, such as (0, 1). Every other
            // square must not hold this man, so a stray piece is also caught.
            const bool want = r >= first_row && r <= last_row && (r + c) % 2 == 1;
            EXPECT_EQ(board[r][c] == man, want) << "row " << r << " column " << c;
            seen += board[r][c] == man;
        }
    }
    EXPECT_EQ(seen, count);
}

TEST(PrepareBoard, EachVariant) {
    for (std::size_t i = 0; i < variant_count; ++i) {
        SCOPED_TRACE(variant_names[i]);
        GameState s;
        const RulesRecord mode = variant_record(i);
        prepare_board(s, mode);
        const Board b = s.board();
        const int size = static_cast<int>(mode.get_int("size", 0));
        ASSERT_EQ(static_cast<int>(b.size()), size);
        for (const auto& row : b) ASSERT_EQ(static_cast<int>(row.size()), size);
        // Men fill 4 rows on a 10-square board and 3 otherwise, with size / 2 men per row. That
        // gives 4 * 10 / 2 = 20 men each on international and 12 on an 8-square board.
        const int k = size == 10 ? 4 : 3;
        expect_men(b, 'b', 0, k - 1, k * size / 2);
        expect_men(b, 'w', size - k, size - 1, k * size / 2);
        // prepare_board also stores the record as the game's mode.
        EXPECT_EQ(s.gamemode(), GameMode(mode));
    }
}

TEST(PrepareBoard, EnglishSquares) {
    GameState s;
    prepare_board(s, variant_record(0));
    const Board b = s.board();
    EXPECT_EQ(b, (Board{".b.b.b.b", "b.b.b.b.", ".b.b.b.b", "........", "........", "w.w.w.w.",
                        ".w.w.w.w", "w.w.w.w."}));
    // A1 is the bottom-left square, row 7 and column 0, and it starts with a white man.
    EXPECT_EQ(b[7][0], 'w');  // A1
}

TEST(PrepareBoard, SizeTwelveGetsThreeRows) {
    GameState s;
    // A record holding only a size is enough for set-up. Size 12 takes the three-row branch,
    // giving 3 * 12 / 2 = 18 men a side.
    prepare_board(s, RulesRecord({{"size", std::int64_t{12}}}));
    expect_men(s.board(), 'b', 0, 2, 18);
    expect_men(s.board(), 'w', 9, 11, 18);
}

TEST(PrepareBoard, ResetsScoresAndMovesOnly) {
    GameState s;
    s.set_scores({3, 4});
    s.set_move_stack({"old"});
    s.set_turn(Turn::black);
    s.set_wantturn(false);
    s.set_movement({{5, 2}});
    s.set_lastmove(LastMove{{"soldier captured."}});
    s.set_cursor(1, 2);
    // The turn, wantturn, movement, lastmove and cursor were all set to values other than the
    // defaults, so any reset of them would show.
    prepare_board(s, variant_record(0));
    EXPECT_EQ(s.scores(), (Scores{0, 0}));
    EXPECT_TRUE(s.move_stack().empty());
    EXPECT_EQ(s.turn(), Turn::black);
    EXPECT_EQ(s.wantturn(), false);
    EXPECT_EQ(s.movement(), (Movement{{5, 2}}));
    EXPECT_EQ(s.lastmove(), LastMove{{"soldier captured."}});
    EXPECT_EQ(s.x(), 1);
    EXPECT_EQ(s.y(), 2);
}

// A record that cannot be set up changes nothing.
TEST(PrepareBoard, FailedSetUpChangesNothing) {
    const RulesRecord no_size({{"flying_kings", true}});
    // Size 27 is one more than the 26 columns that square_name can letter.
    const RulesRecord too_big({{"size", std::int64_t{27}}});
    for (const auto* mode : {&no_size, &too_big}) {
        GameState s;
        prepare_board(s, variant_record(0));
        // The state is changed after set-up, so a partial reset by the failing call would show
        // against before.
        s.set_cell(5, 0, '.');
        s.add_score(1, 1);
        s.append_move("a move");
        const Board before = s.board();
        if (mode == &no_size)
            EXPECT_THROW(prepare_board(s, *mode), MissingSize);
        else
            EXPECT_THROW(prepare_board(s, *mode), BadSize);
        EXPECT_EQ(s.board(), before);
        // add_score(1, 1) added one to the second score, and the failed call must keep that point.
        EXPECT_EQ(s.scores(), (Scores{0, 1}));
        EXPECT_EQ(s.move_stack(), std::vector<std::string>{"a move"});
        EXPECT_EQ(s.gamemode(), GameMode(variant_record(0)));
    }
}

}  // namespace
}  // namespace vorlan
