#include "ai/search.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace vorlan::engine {

Search::Search(const Ruleset& rules, const Board& board)
    : rules_(rules), pos_(rules, board), gen_(rules, pos_) {}

MoveList& Search::list_at(int ply) {
    while (static_cast<int>(lists_.size()) <= ply) lists_.emplace_back();
    return lists_[ply];
}

Search::Undo Search::make(const MoveList& list, const MoveEntry& move) {
    const Sq* path = list.path(move);
    const Sq from = path[0];
    const Sq to = path[move.length - 1];
    const Undo undo{pos_.cells[from], pos_.material};
    pos_.material -= rules_.piece_value(undo.piece, from);
    pos_.lift(from);
    if (move.capture) {
        const Taken* taken = list.taken(move);
        for (int i = 0; i + 1 < move.length; ++i) {
            pos_.material -= rules_.piece_value(taken[i].cell, taken[i].sq);
            pos_.lift(taken[i].sq);
        }
    }
    pos_.place(to, move.piece_after);
    pos_.material += rules_.piece_value(move.piece_after, to);
    return undo;
}

// The reverse order of make: a sequence may end on the square of a piece it took earlier,
// or on its own start square.
void Search::unmake(const MoveList& list, const MoveEntry& move, const Undo& undo) {
    const Sq* path = list.path(move);
    pos_.lift(path[move.length - 1]);
    if (move.capture) {
        const Taken* taken = list.taken(move);
        for (int i = 0; i + 1 < move.length; ++i) pos_.place(taken[i].sq, taken[i].cell);
    }
    pos_.place(path[0], undo.piece);
    pos_.material = undo.material;
}

int Search::evaluate(Colour colour) {
    const Mobility m = gen_.mobility();
    const int for_black = 5 * (m.black - m.white) + pos_.material;
    if (colour == Colour::black) return for_black;
    if (colour == Colour::white) return -for_black;
    // A colour that owns no piece: its opponent is black, and every piece counts against it.
    int all_pieces = 0;
    for (int side : {0, 1})
        for_each_piece(rules_, pos_, side, [&](Sq sq) {
            all_pieces += std::abs(rules_.piece_value(pos_.cells[sq], sq));
        });
    return -5 * m.black - all_pieces;
}

std::uint32_t Search::key(const MoveList& list, const MoveEntry& move) const {
    const Sq* path = list.path(move);
    return static_cast<std::uint32_t>(path[0]) * rules_.cells() + path[move.length - 1];
}

// Each entry is rank << 32 | (~index): sorting them in descending order puts the best
// ranked first and keeps equal ranks in list order. Far enough from the leaves for it to pay,
// moves are ranked by how the position after them evaluates for the side to move; nearer
// the leaves by how often and how deep they cut. The killers of this ply come first.
const std::vector<std::uint64_t>& Search::order_moves(const MoveList& list, int depth,
                                                      bool maximizing, Colour root) {
    constexpr std::uint64_t killer_rank = 1ull << 31;
    constexpr int evaluation_offset = 1 << 30;  // no evaluation reaches it
    while (static_cast<int>(orders_.size()) <= ply_) orders_.emplace_back();
    if (static_cast<int>(killers_.size()) <= ply_) killers_.resize(ply_ + 1, {~0u, ~0u});
    if (history_.empty())
        history_.assign(static_cast<std::size_t>(rules_.cells()) * rules_.cells(), 0);
    const auto& killers = killers_[ply_];
    std::vector<std::uint64_t>& order = orders_[ply_];
    order.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::uint32_t k = key(list, list[i]);
        std::uint64_t rank;
        if (k == killers[0] || k == killers[1]) {
            rank = killer_rank + (k == killers[0]);
        } else if (depth >= 3) {
            const Undo undo = make(list, list[i]);
            const int score = evaluate(root);
            unmake(list, list[i], undo);
            if (out_of_work()) break;
            rank = static_cast<std::uint64_t>((maximizing ? score : -score) + evaluation_offset);
        } else {
            rank = history_[k];
        }
        order[i] = rank << 32 | (0xFFFFFFFFu - static_cast<std::uint32_t>(i));
    }
    std::sort(order.begin(), order.end(), std::greater<>());
    return order;
}

void Search::remember_cut(const MoveList& list, const MoveEntry& move, int depth) {
    const std::uint32_t k = key(list, move);
    auto& killers = killers_[ply_];
    if (killers[0] != k) {
        killers[1] = killers[0];
        killers[0] = k;
    }
    history_[k] += static_cast<std::uint32_t>(depth * depth);
}

// Fail-soft alpha-beta; a position whose side to move has no move is scored like any
// other. Ordered, it tries the moves best-looking first and learns from its cuts.
template <bool Ordered>
int Search::alpha_beta(int depth, int alpha, int beta, bool maximizing, Colour root, Colour turn) {
    ++nodes_;
    if (out_of_work()) return 0;
    // At depth 0 the side to move's own list changes nothing: the evaluation lists both.
    if (depth <= 0) return evaluate(root);
    MoveList& moves = list_at(ply_);
    gen_.legal_moves(turn, moves);
    if (moves.empty()) return evaluate(root);

    const std::vector<std::uint64_t>* order =
        Ordered ? &order_moves(moves, depth, maximizing, root) : nullptr;
    if (stopped_) return 0;
    const Colour next = opponent(turn);
    int value = maximizing ? -infinity : infinity;
    for (std::size_t n = 0; n < moves.size(); ++n) {
        const std::size_t i = Ordered ? 0xFFFFFFFFu - static_cast<std::uint32_t>((*order)[n]) : n;
        const Undo undo = make(moves, moves[i]);
        ++ply_;
        const int child = alpha_beta<Ordered>(depth - 1, alpha, beta, !maximizing, root, next);
        --ply_;
        unmake(moves, moves[i], undo);
        if (stopped_) return 0;
        if (maximizing) {
            value = std::max(value, child);
            alpha = std::max(alpha, value);
        } else {
            value = std::min(value, child);
            beta = std::min(beta, value);
        }
        if (beta <= alpha) {
            if (Ordered) remember_cut(moves, moves[i], depth);
            break;
        }
    }
    return value;
}

int Search::minimax(int depth, int alpha, int beta, bool maximizing, Colour root, Colour turn) {
    return alpha_beta<false>(depth, alpha, beta, maximizing, root, turn);
}

int Search::ordered_search(int depth, int alpha, int beta, bool maximizing, Colour root,
                           Colour turn) {
    return alpha_beta<true>(depth, alpha, beta, maximizing, root, turn);
}

std::optional<std::size_t> Search::best_move(Colour colour, int depth, MoveList& root) {
    gen_.legal_moves(colour, root);
    if (root.empty()) return std::nullopt;
    if (const auto best = best_at(colour, depth, root, work() + search_work_bound)) {
        depth_completed_ = depth;
        return best;
    }
    std::size_t best = 0;
    depth_completed_ = 0;
    const std::uint64_t limit = work() + search_work_bound;
    for (int shallower = 1; shallower < depth; ++shallower) {
        const auto found = best_at(colour, shallower, root, limit);
        if (!found) break;
        best = *found;
        depth_completed_ = shallower;
    }
    return best;
}

std::optional<std::size_t> Search::best_at(Colour colour, int depth, const MoveList& root,
                                           std::uint64_t limit) {
    work_limit_ = limit;
    int best_score = -infinity;
    std::size_t best = 0;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const Undo undo = make(root, root[i]);
        const int score =
            ordered_search(depth - 1, -infinity, infinity, false, colour, opponent(colour));
        unmake(root, root[i], undo);
        if (stopped_) break;
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    work_limit_ = std::numeric_limits<std::uint64_t>::max();
    if (!stopped_) return best;
    stopped_ = false;
    return std::nullopt;
}

std::uint64_t Search::perft(Colour colour, int depth) {
    if (depth <= 0) return 1;
    MoveList& moves = list_at(ply_);
    gen_.legal_moves(colour, moves);
    if (depth == 1) return moves.size();
    ++ply_;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Undo undo = make(moves, moves[i]);
        total += perft(opponent(colour), depth - 1);
        unmake(moves, moves[i], undo);
    }
    --ply_;
    return total;
}

}  // namespace vorlan::engine
