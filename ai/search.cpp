#include "ai/search.hpp"

#include <algorithm>
#include <cstdlib>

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
    pos_.cells[from] = empty;
    if (move.capture) {
        const Taken* taken = list.taken(move);
        for (int i = 0; i + 1 < move.length; ++i) {
            pos_.material -= rules_.piece_value(taken[i].cell, taken[i].sq);
            pos_.cells[taken[i].sq] = empty;
        }
    }
    pos_.cells[to] = move.piece_after;
    pos_.material += rules_.piece_value(move.piece_after, to);
    return undo;
}

// The reverse order of make: a sequence may end on the square of a piece it took earlier,
// or on its own start square.
void Search::unmake(const MoveList& list, const MoveEntry& move, const Undo& undo) {
    const Sq* path = list.path(move);
    pos_.cells[path[move.length - 1]] = empty;
    if (move.capture) {
        const Taken* taken = list.taken(move);
        for (int i = 0; i + 1 < move.length; ++i) pos_.cells[taken[i].sq] = taken[i].cell;
    }
    pos_.cells[path[0]] = undo.piece;
    pos_.material = undo.material;
}

int Search::evaluate(std::uint8_t colour) {
    const Mobility m = gen_.mobility();
    const int for_black = 5 * (m.black - m.white) + pos_.material;
    if (colour == black) return for_black;
    if (colour == white) return -for_black;
    // A colour that owns no piece: its opponent is black, and every piece counts against it.
    int all_pieces = 0;
    for (Sq sq = rules_.first(); sq <= rules_.last(); ++sq)
        if (pos_.cells[sq] & (black | white))
            all_pieces += std::abs(rules_.piece_value(pos_.cells[sq], sq));
    return -5 * m.black - all_pieces;
}

int Search::minimax(int depth, int alpha, int beta, bool maximizing, std::uint8_t root,
                    std::uint8_t turn) {
    ++nodes_;
    // At depth 0 the side to move's own list changes nothing: the evaluation lists both.
    if (depth <= 0) return evaluate(root);
    MoveList& moves = list_at(ply_);
    gen_.legal_moves(turn, moves);
    if (moves.empty()) return evaluate(root);

    const std::uint8_t next = other_colour(turn);
    ++ply_;
    int value = maximizing ? -infinity : infinity;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Undo undo = make(moves, moves[i]);
        const int child = minimax(depth - 1, alpha, beta, !maximizing, root, next);
        unmake(moves, moves[i], undo);
        if (maximizing) {
            value = std::max(value, child);
            alpha = std::max(alpha, value);
        } else {
            value = std::min(value, child);
            beta = std::min(beta, value);
        }
        if (beta <= alpha) break;
    }
    --ply_;
    return value;
}

std::optional<std::size_t> Search::best_move(std::uint8_t colour, int depth, MoveList& root) {
    gen_.legal_moves(colour, root);
    if (root.empty()) return std::nullopt;
    int best_score = -infinity;
    std::size_t best = 0;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const Undo undo = make(root, root[i]);
        const int score = minimax(depth - 1, -infinity, infinity, false, colour,
                                  other_colour(colour));
        unmake(root, root[i], undo);
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

std::uint64_t Search::perft(std::uint8_t colour, int depth) {
    if (depth <= 0) return 1;
    MoveList& moves = list_at(ply_);
    gen_.legal_moves(colour, moves);
    if (depth == 1) return moves.size();
    ++ply_;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Undo undo = make(moves, moves[i]);
        total += perft(other_colour(colour), depth - 1);
        unmake(moves, moves[i], undo);
    }
    --ply_;
    return total;
}

}  // namespace vorlan::engine
