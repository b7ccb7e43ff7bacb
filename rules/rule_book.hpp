// The rule computations with which the move entry checks the player's moves: piece moves
// and captures, compulsory capture, chain lengths and crowning. Built afresh for every
// key press over the rules values read at its start. They work on any Board handed to
// them and never change it, except promote_if_needed, which writes the shared board.
//
// Every scan runs through the directions in diagonal order, (-1,-1), (-1,+1), (+1,-1),
// (+1,+1) (up-left, up-right, down-left, down-right; up is towards row 0), and within a
// direction from the nearest square outwards; the order of every result follows.
//
// A board smaller than the rules' size makes the scans throw std::out_of_range.
#pragma once

#include <utility>
#include <vector>

#include "rules/board.hpp"
#include "rules/game_state.hpp"
#include "rules/rules_record.hpp"

namespace vorlan {

// A capture: `to` is where the capturing piece lands, `capture` where the jumped piece
// stands.
struct CaptureOption {
    Square to;
    Square capture;
    bool operator==(const CaptureOption&) const = default;
};

class RuleBook {
  public:
    explicit RuleBook(const Rules& rules) : rules_(rules) {}
    const Rules& rules() const { return rules_; }

    // Piece moves and captures.
    bool in_bounds(int r, int c) const {
        return r >= 0 && r < rules_.size && c >= 0 && c < rules_.size;
    }
    std::vector<Direction> man_move_directions(char piece) const;
    std::vector<Direction> man_capture_directions(char piece) const;
    static std::vector<Direction> all_diagonals();
    std::vector<Square> simple_moves_from(const Board& board, int r, int c) const;
    std::vector<CaptureOption> capture_options_from(const Board& board, int r, int c) const;

    // Capture obligations and chain length.
    bool can_piece_capture(const Board& board, int r, int c) const;
    bool player_has_capture(const Board& board, Colour colour) const;
    // A copy of `board` with the piece moved from (sr, sc) to (tr, tc) and (cr, cc)
    // emptied, and whether the leg crowned a man.
    std::pair<Board, bool> apply_capture_for_count(const Board& board, int sr, int sc, int tr,
                                                   int tc, int cr, int cc) const;
    // The number of pieces of the longest capture chain that the piece's search finds; 0
    // means no capture. Its side's pieces are searched in scan order within the bounds of
    // rules/capture_walk.hpp, so the pieces before it use up their legs first, as they do in
    // the computer's move generation.
    int max_captures_from(const Board& board, int r, int c) const;
    // The greatest of them over the pieces of `colour`.
    int player_max_capture_count(const Board& board, Colour colour) const;
    // Crowns a man on its far row of the shared board; true when it did.
    bool promote_if_needed(GameState& state, int r, int c) const;

  private:
    Rules rules_;
};

}  // namespace vorlan
