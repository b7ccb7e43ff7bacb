// Rules records of the six variants, start positions and boards drawn as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ai/ai.hpp"
#include "rules/board.hpp"
#include "rules/rules_record.hpp"

namespace vorlan::testing {

struct Variant {
    const char* name;
    Rules rules;
};

// In the order of the variant dialog.
inline const std::vector<Variant>& variants() {
    static const std::vector<Variant> all = {
        {"english", {8, false, false, false, false, true}},
        {"international", {10, false, true, true, true, false}},
        {"spanish", {8, false, true, true, true, false}},
        {"italian", {8, false, false, false, true, true}},
        {"russian", {8, false, true, true, false, false}},
        {"brazilian", {8, false, true, true, true, false}},
    };
    return all;
}

inline RulesRecord record_of(const Rules& r) {
    return RulesRecord({{"size", std::int64_t{r.size}},
                        {"men_move_backward", r.men_move_backward},
                        {"men_capture_backward", r.men_capture_backward},
                        {"flying_kings", r.flying_kings},
                        {"max_capture", r.max_capture},
                        {"promotion_ends", r.promotion_ends}});
}

inline const Rules& rules_of(std::string_view name) {
    for (const Variant& v : variants())
        if (name == v.name) return v.rules;
    throw std::invalid_argument("no such variant");
}

inline AI ai_for(std::string_view variant, int depth = 5) {
    AI ai(depth);
    ai.mode = record_of(rules_of(variant));
    return ai;
}

// Men on the playable squares of the first rows of each side: four rows on 10 by 10.
inline Board start_board(int n) {
    const int k = n == 10 ? 4 : 3;
    Board b(n, std::string(n, '.'));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if ((r + c) % 2 == 1) b[r][c] = r < k ? 'b' : (r > n - k - 1 ? 'w' : '.');
    return b;
}

// An empty board with the given pieces: {row, col, cell}.
struct Placed {
    int row, col;
    char cell;
};
inline Board board_with(int n, std::initializer_list<Placed> pieces) {
    Board b(n, std::string(n, '.'));
    for (const Placed& p : pieces) b[p.row][p.col] = p.cell;
    return b;
}

inline MovePath path(std::initializer_list<Square> squares) { return MovePath(squares); }

}  // namespace vorlan::testing
