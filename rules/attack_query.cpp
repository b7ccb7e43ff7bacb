#include "rules/attack_query.hpp"

#include <cctype>
#include <optional>

namespace vorlan {

namespace {

std::optional<std::string> piece_color(char p) {
    if (p == 'b' || p == 'B') return "black";
    if (p == 'w' || p == 'W') return "white";
    return std::nullopt;
}

const char* piece_type(char p) {
    return std::isupper(static_cast<unsigned char>(p)) ? "king" : "soldier";
}

}  // namespace

std::string attacked_by(const GameState& state) {
    const int x = state.x();
    const int y = state.y();
    const Board board = state.board();
    const char target = board.at(x).at(y);
    if (target == empty_cell) return "There is no piece here.";
    const std::optional<std::string> colour = piece_color(target);

    const GameMode gamemode = state.gamemode();
    if (!gamemode) throw MissingSize();
    const int size = static_cast<int>(gamemode->required_size());
    auto in_bounds = [size](int r, int c) { return r >= 0 && r < size && c >= 0 && c < size; };

    static constexpr int directions[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
    std::string answer;
    for (const auto& d : directions) {
        const int ar = x - d[0], ac = y - d[1];  // the attacker
        const int lr = x + d[0], lc = y + d[1];  // where it lands, across the target
        if (!in_bounds(ar, ac) || !in_bounds(lr, lc)) continue;
        const char attacker = board.at(ar).at(ac);
        if (attacker == empty_cell || piece_color(attacker) == colour) continue;
        if (board.at(lr).at(lc) != empty_cell) continue;
        if (attacker == 'b' && lr != ar + 2) continue;  // black men jump toward higher rows
        if (attacker == 'w' && lr != ar - 2) continue;
        if (!answer.empty()) answer += ", ";
        answer +=
            std::string(piece_type(attacker)) + " at " + square_name(size, ar, ac) + " will attack";
    }
    return answer.empty() ? "No attackers." : answer + ".";
}

}  // namespace vorlan
