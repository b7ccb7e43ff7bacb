// The computer opponent: its rules model, move generation, search and evaluation.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "rules/board.hpp"
#include "rules/rules_record.hpp"

namespace vorlan {

// The squares a moving piece occupies: its start square, then each landing square.
using MovePath = std::vector<Square>;

// Colours and pieces are the board's one-character cells, 'w'/'b' for colours: each
// operation reads them into the ground floor's types and answers in letters again.
class AI {
  public:
    // The position the search starts from; next_move refuses to run without it.
    std::optional<Board> board;
    // Search depth in plies, the root move included.
    int depth;
    // The rules played under; std::nullopt (no rules record) plays the default record.
    GameMode mode;

    explicit AI(int depth = 5);

    // The record in `mode`, or the default record ("english") when it holds none.
    const RulesRecord& rules() const;
    int size() const;
    // The six values of `rules`, each missing key at its default.
    Rules rules_values() const;

    // The first of the best scored legal moves of `color` on `board`, searched `depth`
    // plies deep, or less deep on a board where that would pass the search's bound of work
    // (engine::Search::best_move); none when `color` has no legal move. Throws
    // std::invalid_argument when `board` is unset or does not fit the rules.
    std::optional<MovePath> next_move(char color) const;

    static char opponent(char color);
    static std::optional<char> piece_color(char piece);
    static bool is_king(char piece);
    bool in_bounds(int r, int c) const;
    static std::vector<Direction> all_diagonals();
    std::vector<Direction> man_move_directions(char piece) const;
    std::vector<Direction> man_capture_directions(char piece) const;
    std::vector<Direction> directions_for_piece(char piece) const;
    std::vector<Direction> capture_directions_for_piece(char piece) const;
    // The piece after landing on `row`, and whether it was crowned.
    std::pair<char, bool> promote_piece(char piece, int row) const;

    // The move generator. Each throws std::invalid_argument when `board` does not fit the
    // rules' size or holds an unknown cell, and std::out_of_range for a square off it.
    std::vector<MovePath> get_legal_moves(const Board& board, char color) const;
    std::vector<MovePath> get_simple_moves_for_piece(const Board& board, int r, int c) const;
    std::vector<MovePath> get_captures_for_piece(const Board& board, int r, int c) const;
    static int capture_count(const MovePath& move);

    // A new board after `move`, which must be legal on `board`.
    Board apply_move(const Board& board, const MovePath& move) const;
    int minimax(const Board& board, int depth, int alpha, int beta, bool maximizing,
                char root_color, char turn) const;
    int evaluate(const Board& board, char color) const;
};

// Move paths `depth` plies deep from `board`, colours alternating from `color`: the moves of
// get_legal_moves, each played with apply_move.
std::uint64_t perft(const AI& ai, const Board& board, char color, int depth);

}  // namespace vorlan
