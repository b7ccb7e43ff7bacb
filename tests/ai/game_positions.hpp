// Positions to hold the move generator and the move entry to, in every variant on its own
// board: the start, games the computer plays against itself, random placements, and
// placements made to hold many captures; and capture lattices, which hold more capture
// sequences than any game.
#pragma once

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ai/ai.hpp"
#include "rules/rules_record.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan::test {

struct GamePosition {
    const char* kind;
    Board board;
    char colour;  // the side to move
};

// Colour letters: the other side, and the side of a cell's piece ('.' for none).
inline char other_side(char colour) { return colour == 'w' ? 'b' : 'w'; }
inline char side_of(char cell) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(cell)));
}

// Positions of one variant: the start, games the computer plays against itself, and
// placements made to hold many captures.
class Positions {
  public:
    Positions(const RulesRecord& record, int size, std::uint32_t seed) : size_(size), rng_(seed) {
        ai_.mode = record;
    }

    std::vector<GamePosition> all() {
        std::vector<GamePosition> out;
        for (char colour : {'w', 'b'}) out.push_back({"start", test::start_board(size_), colour});
        for (int game = 0; game < 4; ++game) self_play(out);
        for (int i = 0; i < 60; ++i) out.push_back({"random, kings", random_board(), colour()});
        for (int i = 0; i < 40; ++i) out.push_back(about_to_crown());
        for (int i = 0; i < 60; ++i) out.push_back(chains());
        for (int i = 0; i < 40; ++i) out.push_back(flying_kings());
        return out;
    }

  private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    char colour() { return chance(0.5) ? 'w' : 'b'; }
    Board empty() const { return Board(size_, std::string(size_, empty_cell)); }
    bool playable(int r, int c) const { return (r + c) % 2 == 1; }
    // A row of `colour`'s side counted from its crowning row: 0 is the crowning row.
    int from_crowning(char colour, int k) const { return colour == 'w' ? k : size_ - 1 - k; }

    // A few random opening moves, then the computer against itself at a shallow depth;
    // every position on the way.
    void self_play(std::vector<GamePosition>& out) {
        Board board = test::start_board(size_);
        char turn = 'w';
        const int opening = below(8);
        AI player = ai_;
        player.depth = 2;
        for (int ply = 0; ply < 90; ++ply) {
            const auto moves = ai_.get_legal_moves(board, turn);
            if (moves.empty()) return;
            out.push_back({"self-play", board, turn});
            MovePath move;
            if (ply < opening) {
                move = moves[static_cast<std::size_t>(below(static_cast<int>(moves.size())))];
            } else {
                player.board = board;
                move = *player.next_move(turn);
            }
            board = ai_.apply_move(board, move);
            turn = other_side(turn);
        }
    }

    // Pieces of both sides anywhere on the playable squares, some of them kings.
    Board random_board() {
        const double density = 0.15 + 0.3 * std::uniform_real_distribution<double>(0, 1)(rng_);
        const double kings = 0.4 * std::uniform_real_distribution<double>(0, 1)(rng_);
        Board b = empty();
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c)
                if (playable(r, c) && chance(density)) {
                    const char side = colour();
                    b[r][c] = chance(kings) ? king_letter(side) : side;
                }
        return b;
    }

    // Men of the side to move one and two rows short of crowning, among enemy pieces by
    // the crowning edge, so that captures and moves crown, some in the middle of a chain.
    GamePosition about_to_crown() {
        const char side = colour();
        Board b = empty();
        for (int k = 0; k < 5; ++k) {
            const int r = from_crowning(side, k);
            for (int c = 0; c < size_; ++c) {
                if (!playable(r, c)) continue;
                if ((k == 1 || k == 2) && chance(0.35))
                    b[r][c] = side;
                else if (k != 1 && k != 2 && chance(0.3))
                    b[r][c] = chance(0.2) ? king_letter(other_side(side)) : other_side(side);
                else if (chance(0.3))
                    b[r][c] = other_side(side);
            }
        }
        return {"about to crown", b, side};
    }

    // The side to move on rows of one parity, the other side's men packed on the rows
    // between: jumps lead from one empty row to the next, along long chains that come
    // round to squares they landed on before.
    GamePosition chains() {
        const char side = colour();
        const int parity = below(2);
        Board b = empty();
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c)
                if (playable(r, c) && r % 2 != parity && chance(0.55))
                    b[r][c] = chance(0.1) ? king_letter(other_side(side)) : other_side(side);
        const int movers = 1 + below(3);
        for (int i = 0; i < movers; ++i) {
            int r = 0, c = 0;
            do {
                r = below(size_);
                c = below(size_);
            } while (r % 2 != parity || !playable(r, c) || b[r][c] != empty_cell);
            b[r][c] = chance(0.6) ? king_letter(side) : side;
        }
        return {"long and circular chains", b, side};
    }

    // Kings of the side to move on an open board with scattered enemy pieces: long moves
    // and long captures where kings fly.
    GamePosition flying_kings() {
        const char side = colour();
        Board b = empty();
        const double enemies = 0.08 + 0.17 * std::uniform_real_distribution<double>(0, 1)(rng_);
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c) {
                if (!playable(r, c)) continue;
                if (chance(enemies))
                    b[r][c] = chance(0.25) ? king_letter(other_side(side)) : other_side(side);
                else if (chance(0.05))
                    b[r][c] = chance(0.7) ? king_letter(side) : side;
            }
        return {"flying kings", b, side};
    }

    static char king_letter(char colour) { return colour == 'w' ? 'W' : 'B'; }

    int size_;
    std::mt19937 rng_;
    AI ai_;
};

// Positions played under one rules record.
struct PositionSet {
    std::string name;
    RulesRecord record;
    std::vector<GamePosition> positions;
};

// Each variant on its own board, each from a seed of its own.
inline std::vector<PositionSet> variant_positions() {
    std::vector<PositionSet> sets;
    std::uint32_t seed = 1105;
    for (const auto& variant : variants()) {
        const RulesRecord record = record_of(variant.name);
        sets.push_back({variant.name, record, Positions(record, variant.rules.size, seed++).all()});
    }
    return sets;
}

// The capture lattice of every size from 8 to 26, plain and with flying kings: the king's
// side and the men's side to move, and a second white king at the other end of the king's
// row, whose longest chain within the bound may be longer or shorter than the first's; on
// 26 by 26 also the lattice with kings in its empty rows, whose side runs out of legs.
inline std::vector<PositionSet> lattice_positions() {
    std::vector<PositionSet> sets;
    for (bool flying : {false, true})
        for (int size = 8; size <= 26; ++size) {
            const Board lattice = capture_lattice(size);
            Board two_kings = lattice;
            two_kings[size - 2][size - 3] = 'W';
            sets.push_back(
                {std::string(flying ? "flying lattice " : "lattice ") + std::to_string(size),
                 vorlan::record_of(lattice_rules(size, flying)),
                 {{"king's side", lattice, 'w'},
                  {"men's side", lattice, 'b'},
                  {"two kings", two_kings, 'w'}}});
            if (size == 26) sets.back().positions.push_back({"kings", kings_in_lattice(size), 'w'});
        }
    return sets;
}

}  // namespace vorlan::test
