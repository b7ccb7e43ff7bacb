// The bound of one piece's capture search: no real position comes near it, and where a board
// passes it the move entry and the computer stop at the same place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>

#include "ai/search.hpp"
#include "rules/capture_walk.hpp"
#include "rules/rule_book.hpp"
#include "tests/ai/game_positions.hpp"

namespace vorlan {
namespace {

// The legs that capture searches visit, as the computer makes them: those of one piece
// searched alone, and those of a side's pieces when its moves are listed.
class Legs {
  public:
    Legs(const Rules& values, const Board& board) : rules_(values), search_(rules_, board) {}

    std::uint64_t of_piece(int row, int col) {
        return counted([&](engine::Generator& generator) {
            generator.captures_for_piece(rules_.index(row, col), list_);
        });
    }
    std::uint64_t of_side(Colour colour) {
        return counted([&](engine::Generator& generator) { generator.legal_moves(colour, list_); });
    }

  private:
    template <class Search>
    std::uint64_t counted(Search&& search) {
        engine::Generator& generator = search_.generator();
        const std::uint64_t before = generator.legs_visited();
        search(generator);
        return generator.legs_visited() - before;
    }

    engine::Ruleset rules_;
    engine::Search search_;
    engine::MoveList list_;
};

constexpr auto piece_bound = static_cast<std::uint64_t>(capture_leg_bound);
constexpr auto side_bound = static_cast<std::uint64_t>(side_capture_leg_bound);

TEST(CaptureBound, RealPositionsStayFarBelowIt) {
    struct Most {
        std::uint64_t piece = 0, side = 0;
        void add(const Most& m) {
            piece = std::max(piece, m.piece);
            side = std::max(side, m.side);
        }
    };
    std::map<std::string, Most> by_kind;
    std::cout << "most legs of one piece's and of one side's capture searches\n";
    for (const test::PositionSet& set : test::variant_positions()) {
        const Rules values = rules_from(set.record);
        Most in_variant;
        for (const test::GamePosition& p : set.positions) {
            Legs legs(values, p.board);
            Most here;
            for (int r = 0; r < values.size; ++r)
                for (int c = 0; c < values.size; ++c)
                    if (p.board[r][c] != empty_cell)
                        here.piece = std::max(here.piece, legs.of_piece(r, c));
            for (Colour colour : {Colour::black, Colour::white})
                here.side = std::max(here.side, legs.of_side(colour));
            in_variant.add(here);
            by_kind[p.kind].add(here);
        }
        std::cout << "  " << std::left << std::setw(26) << set.name << in_variant.piece << ", "
                  << in_variant.side << '\n';
        EXPECT_LT(in_variant.piece, piece_bound) << set.name;
        EXPECT_LT(in_variant.side, side_bound) << set.name;
    }
    for (const auto& [kind, most] : by_kind)
        std::cout << "  " << std::left << std::setw(26) << kind << most.piece << ", " << most.side
                  << '\n';
    std::cout << "  " << std::left << std::setw(26) << "bounds" << piece_bound << ", " << side_bound
              << '\n';
}

// The move entry's longest chain of the white side is the length of every move that the
// computer lists (all of the longest it finds), and with one king that is the king's chain,
// whose search stops at its bound from size 12 up. With a king on every third square of the
// empty rows, the side's searches stop at theirs.
TEST(CaptureBound, LatticesStopTheMoveEntryAndTheComputerAlike) {
    for (const test::PositionSet& set : test::lattice_positions()) {
        const Rules values = rules_from(set.record);
        const RuleBook book(values);
        AI ai;
        ai.mode = set.record;
        for (const test::GamePosition& p : set.positions) {
            if (p.colour != 'w') continue;
            SCOPED_TRACE(set.name + ", " + p.kind);
            const int listed = AI::capture_count(ai.get_legal_moves(p.board, 'w').front());
            EXPECT_EQ(book.player_max_capture_count(p.board, Colour::white), listed);
            Legs legs(values, p.board);
            const std::string kind = p.kind;
            if (kind == "kings") {
                EXPECT_EQ(legs.of_side(Colour::white), side_bound);
            } else if (kind == "king's side") {
                const int row = values.size - 2;
                const int col = p.board[row][1] == 'W' ? 1 : 2;
                EXPECT_EQ(book.max_captures_from(p.board, row, col), listed);
                const std::uint64_t of_king = legs.of_piece(row, col);
                EXPECT_LE(of_king, piece_bound);
                if (values.size >= 12) {
                    EXPECT_EQ(of_king, piece_bound);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vorlan
