// A deliberately plain second implementation of the opponent, written step by step from the
// rules with a fresh board copy for every leg and every move. The tests hold the fast engine
// to it on many positions: same lists, same order, same scores.
#pragma once

#include <optional>
#include <vector>

#include "ai/ai.hpp"
#include "rules/rules_record.hpp"

namespace vorlan::reference {

class ReferenceAI {
  public:
    explicit ReferenceAI(Rules rules) : rules_(rules) {}

    std::vector<MovePath> legal_moves(const Board& board, char color) const;
    std::vector<MovePath> simple_moves(const Board& board, int r, int c) const;
    std::vector<MovePath> captures(const Board& board, int r, int c) const;
    Board apply(const Board& board, const MovePath& move) const;
    int evaluate(const Board& board, char color) const;
    int minimax(const Board& board, int depth, int alpha, int beta, bool maximizing, char root,
                char turn) const;
    std::optional<MovePath> next_move(const Board& board, char color, int depth) const;

  private:
    void dfs(const Board& board, const MovePath& path, int r, int c, char piece, char color,
             std::vector<MovePath>& results) const;
    bool in_bounds(int r, int c) const {
        return r >= 0 && r < rules_.size && c >= 0 && c < rules_.size;
    }

    Rules rules_;
};

}  // namespace vorlan::reference
