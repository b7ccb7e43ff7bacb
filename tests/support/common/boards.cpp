#include "tests/support/common/boards.hpp"

#include <cstdint>
#include <string>

#include "rules/game_state.hpp"
#include "rules/variants.hpp"

namespace vorlan::test {

Board start_board(int size) {
    GameState state;
    prepare_board(state, RulesRecord({{"size", std::int64_t{size}}}));
    return state.board();
}

Board board_with(int size, std::initializer_list<Placed> pieces) {
    Board board(size, std::string(size, empty_cell));
    for (const Placed& p : pieces) board.at(p.row).at(p.col) = p.cell;
    return board;
}

}  // namespace vorlan::test
