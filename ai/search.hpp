// Alpha-beta search, evaluation and perft on one position, changed in place by make and
// unmake and always put back.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "ai/movegen.hpp"
#include "ai/ruleset.hpp"

namespace vorlan::engine {

// No score reaches it; minus infinity is its negation.
inline constexpr int infinity = std::numeric_limits<int>::max();

// The most work that one search for a move does: positions searched, plus the generator's
// work (capture legs visited and pieces looked at), counted together. No real position comes
// near it; a crafted one, with many pieces whose capture sequences branch, would take minutes.
inline constexpr std::uint64_t search_work_bound = 10'000'000;

class Search {
  public:
    // Throws std::invalid_argument for a board that does not fit the rules.
    Search(const Ruleset& rules, const Board& board);
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    Generator& generator() { return gen_; }

    // Score for `colour` (black or white): 5 per legal move path more than the opponent,
    // plus the material, advancement and centre of own pieces minus the opponent's.
    int evaluate(Colour colour);

    // Fail-soft alpha-beta: moves in list order, a cut when beta <= alpha, a position whose
    // side to move has no move scored like any other.
    int minimax(int depth, int alpha, int beta, bool maximizing, Colour root, Colour turn);

    // The same value as minimax with the same arguments whenever it lies strictly inside the
    // window, as it always does for the full window; the moves are tried best-looking
    // first, which only changes how much of the tree a cut saves.
    int ordered_search(int depth, int alpha, int beta, bool maximizing, Colour root, Colour turn);

    // Fills `root` with the legal moves of `colour` and returns the index of the first of
    // the best scored at `depth`, each scored with the full window; none when there is no
    // move. A search that would pass search_work_bound is dropped, and with a budget of the
    // same size the depths from 1 up are searched instead, until one passes it: the move is
    // the best of the deepest depth completed, or the first move when none completes. Work
    // is counted, not timed, so the move is the same on every run.
    std::optional<std::size_t> best_move(Colour colour, int depth, MoveList& root);
    // The depth of the search that chose best_move's last move: 0 when none completed.
    int depth_completed() const { return depth_completed_; }

    // Number of move paths `depth` plies deep, colours alternating.
    std::uint64_t perft(Colour colour, int depth);

    // Positions searched since construction, by minimax and ordered_search.
    std::uint64_t nodes() const { return nodes_; }
    // Work done since construction: positions searched and the generator's work.
    std::uint64_t work() const { return nodes_ + gen_.work(); }

  private:
    struct Undo {
        Piece piece;
        int material;
    };
    template <bool Ordered>
    int alpha_beta(int depth, int alpha, int beta, bool maximizing, Colour root, Colour turn);
    // The first of the best scored moves of `root` at `depth`; none when the work passed
    // `limit` first.
    std::optional<std::size_t> best_at(Colour colour, int depth, const MoveList& root,
                                       std::uint64_t limit);
    // Whether the work has passed the limit of the search under way; once it has, every node
    // returns at once, its value meaningless.
    bool out_of_work() {
        if (work() > work_limit_) stopped_ = true;
        return stopped_;
    }
    Undo make(const MoveList& list, const MoveEntry& move);
    void unmake(const MoveList& list, const MoveEntry& move, const Undo& undo);
    MoveList& list_at(int ply);
    std::uint32_t key(const MoveList& list, const MoveEntry& move) const;
    const std::vector<std::uint64_t>& order_moves(const MoveList& list, int depth, bool maximizing,
                                                  Colour root);
    void remember_cut(const MoveList& list, const MoveEntry& move, int depth);

    const Ruleset& rules_;
    Position pos_;
    Generator gen_;
    std::deque<MoveList> lists_;  // one per ply; a deque keeps references stable as it grows
    // Move ordering of ordered_search, by ply.
    std::deque<std::vector<std::uint64_t>> orders_;
    std::vector<std::array<std::uint32_t, 2>> killers_;  // moves that last cut at this ply
    std::vector<std::uint32_t> history_;                 // per (from, to): how deep it cut
    int ply_ = 0;
    std::uint64_t nodes_ = 0;
    std::uint64_t work_limit_ = std::numeric_limits<std::uint64_t>::max();
    bool stopped_ = false;
    int depth_completed_ = 0;
};

}  // namespace vorlan::engine
