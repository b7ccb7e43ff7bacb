/*
 * Holds the six variants' rules in a table in the order of variant_names, and builds the starting
 * position of a game from a rules record. prepare_board checks the size, fills a fresh board with
 * men on the squares where r + c is odd, and only then writes the board, scores, gamemode and move
 * stack of the shared state.
 */
#include "rules/variants.hpp"

#include <string>

namespace vorlan {

namespace {

// In the order of variant_names.
constexpr std::array<Rules, variant_count> variant_table = {{
    {
        // english
        .size = 8,
        .men_move_backward = false,
        .men_capture_backward = false,
        .flying_kings = false,
        .max_capture = false,
        .promotion_ends = true,
    },
    {
        // international
        .size = 10,
        .men_move_backward = false,
        .men_capture_backward = true,
        .flying_kings = true,
        .max_capture = true,
        .promotion_ends = false,
    },
    {
        // spanish
        .size = 8,
        .men_move_backward = false,
        .men_capture_backward = true,
        .flying_kings = true,
        .max_capture = true,
        .promotion_ends = false,
    },
    {
        // italian
        .size = 8,
        .men_move_backward = false,
        .men_capture_backward = false,
        .flying_kings = false,
        .max_capture = true,
        .promotion_ends = true,
    },
    {
        // russian
        .size = 8,
        .men_move_backward = false,
        .men_capture_backward = true,
        .flying_kings = true,
        .max_capture = false,
        .promotion_ends = false,
    },
    {
        // brazilian
        .size = 8,
        .men_move_backward = false,
        .men_capture_backward = true,
        .flying_kings = true,
        .max_capture = true,
        .promotion_ends = false,
    },
}};

constexpr std::int64_t largest_size = 26;

}  // namespace

// record_of builds a new record each call, so callers can set keys without touching the table.
RulesRecord variant_record(std::size_t index) { return record_of(variant_table.at(index)); }

void prepare_board(GameState& state, const RulesRecord& mode) {
    // Everything that can fail comes before the first write, so a failed set-up changes
    // nothing.
    const std::int64_t read_size = mode.required_size();
    // The check runs on the 64-bit value before the cast to int, so a huge size is refused instead
    // of being cut down.
    if (read_size > largest_size) throw BadSize();
    // A negative size becomes 0: the board has no rows and the loops do nothing.
    const int size = read_size < 0 ? 0 : static_cast<int>(read_size);

    // Size 8 gives k = 3: black men on rows 0 to 2, white men where r > 4, so rows 5 to 7, with
    // rows 3 and 4 left empty. Size 10 gives black on rows 0 to 3 and white on rows 6 to 9.
    const int k = size == 10 ? 4 : 3;
    Board board(size, std::string(size, empty_cell));
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if ((r + c) % 2 == 0) continue;
            // Black is tested first, so where the two sides' rows overlap the square goes to
            // black: at size 3 every row is below k and every man is black.
            if (r < k)
                board[r][c] = 'b';
            else if (r > size - (k + 1))
                board[r][c] = 'w';
        }
    }

    // These writes come only after every check has passed, and the board is moved in rather than
    // copied.
    state.set_board(std::move(board));
    state.set_scores({0, 0});
    state.set_gamemode(mode);
    state.set_move_stack({});
}

}  // namespace vorlan
