#include "rules/variants.hpp"

#include <string>

namespace vorlan {

namespace {

struct VariantRow {
    std::int64_t size;
    bool men_move_backward;
    bool men_capture_backward;
    bool flying_kings;
    bool max_capture;
    bool promotion_ends;
};

// size, men_move_backward, men_capture_backward, flying_kings, max_capture, promotion_ends
constexpr std::array<VariantRow, variant_count> variant_table = {{
    {8, false, false, false, false, true},  // english
    {10, false, true, true, true, false},   // international
    {8, false, true, true, true, false},    // spanish
    {8, false, false, false, true, true},   // italian
    {8, false, true, true, false, false},   // russian
    {8, false, true, true, true, false},    // brazilian
}};

constexpr std::int64_t largest_size = 26;

}  // namespace

RulesRecord variant_record(std::size_t index) {
    const VariantRow& row = variant_table.at(index);
    return RulesRecord({
        {"size", row.size},
        {"men_move_backward", row.men_move_backward},
        {"men_capture_backward", row.men_capture_backward},
        {"flying_kings", row.flying_kings},
        {"max_capture", row.max_capture},
        {"promotion_ends", row.promotion_ends},
    });
}

void prepare_board(GameState& state, const RulesRecord& mode) {
    // Everything that can fail comes before the first write, so a failed set-up changes
    // nothing.
    const std::int64_t read_size = mode.required_size();
    if (read_size > largest_size) throw BadSize();
    const int size = read_size < 0 ? 0 : static_cast<int>(read_size);

    const int k = size == 10 ? 4 : 3;
    Board board(size, std::string(size, empty_cell));
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if ((r + c) % 2 == 0) continue;
            if (r < k)
                board[r][c] = 'b';
            else if (r > size - (k + 1))
                board[r][c] = 'w';
        }
    }

    state.set_board(std::move(board));
    state.set_scores({0, 0});
    state.set_gamemode(mode);
    state.set_move_stack({});
}

}  // namespace vorlan
