/*
 * Answers the attack key by treating, for each diagonal, the square on one side of the cursor as a
 * possible attacker and the square across as its landing. Each attacker that passes every check
 * adds one part to the answer.
 */
#include "rules/attack_query.hpp"

#include "i18n/text.hpp"

namespace vorlan {

std::string attacked_by(const GameState& state) {
    const int x = state.x();
    const int y = state.y();
    const Board board = state.board();
    const Piece target = piece_of(board.at(x).at(y));
    if (target == Piece::empty) return tr("There is no piece here.");

    const GameMode gamemode = state.gamemode();
    // The size is needed only once a piece is found, so an empty square is answered even without a
    // size.
    if (!gamemode) throw MissingSize();
    const int size = static_cast<int>(gamemode->required_size());
    auto in_bounds = [size](int r, int c) { return r >= 0 && r < size && c >= 0 && c < size; };

    std::string answer;
    for (const Direction d : diagonals) {
        // For a cursor at (4, 3) and d = (1, 1), the attacker sits at (3, 2) and lands at (5, 4).
        const int ar = x - d.dr, ac = y - d.dc;  // the attacker
        const int lr = x + d.dr, lc = y + d.dc;  // where it lands, across the target
        if (!in_bounds(ar, ac) || !in_bounds(lr, lc)) continue;
        const Piece attacker = piece_of(board.at(ar).at(ac));
        if (attacker == Piece::empty || colour_of(attacker) == colour_of(target)) continue;
        if (board.at(lr).at(lc) != empty_cell) continue;
        // A man jumps forward only.
        if (is_man(attacker) && lr != ar + 2 * forward(colour_of(attacker))) continue;
        if (!answer.empty()) answer += ", ";
        const char* part = is_king(attacker) ? tr_mark("king at %s will attack")
                                             : tr_mark("soldier at %s will attack");
        answer += fill(tr(part), {square_name(size, ar, ac)});
    }
    return answer.empty() ? tr("No attackers.") : answer + ".";
}

}  // namespace vorlan
