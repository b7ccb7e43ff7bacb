// Move generation on a Position: every list in the order of the rules' scan (rows top to
// bottom, columns left to right; diagonals up-left, up-right, down-left, down-right; along a
// diagonal nearest first; capture sequences depth first).
#pragma once

#include <array>
#include <cstdint>

#include "ai/move_list.hpp"
#include "ai/ruleset.hpp"

namespace vorlan::engine {

// Number of legal move paths of each colour, as the maximum-capture filter leaves them.
struct Mobility {
    int black = 0;
    int white = 0;
};

// Explores capture sequences by changing the position's cells in place and putting them
// back, so after every call the position is as it was.
class Generator {
public:
    Generator(const Ruleset& rules, Position& position) : rules_(rules), pos_(position) {}

    // All legal moves of `colour`: captures only when any exists, filtered to the longest
    // under the maximum-capture rule; simple moves otherwise.
    void legal_moves(std::uint8_t colour, MoveList& out);
    // The complete capture sequences of the piece on `from`, unfiltered.
    void captures_for_piece(Sq from, MoveList& out);
    void simple_moves_for_piece(Sq from, MoveList& out);
    Mobility mobility();

private:
    struct Collect;
    struct Count;
    template <class Sink>
    void captures_from(Sq from, Sink& sink);
    template <class Sink>
    void dfs(Sq at, std::uint8_t piece, int legs, Sink& sink);
    template <class Sink>
    void take(Sq enemy, Sq landing, std::uint8_t piece, int legs, Sink& sink);
    int count_simple_moves(Sq from) const;
    // Whether the piece on `from` has a first capture leg: the cheap test before a search.
    bool can_capture(Sq from) const;

    const Ruleset& rules_;
    Position& pos_;
    std::uint8_t mover_ = 0;  // colour of the piece that began the sequence
    std::array<Sq, max_cells> path_{};
    std::array<Taken, max_cells> taken_{};
};

}  // namespace vorlan::engine
