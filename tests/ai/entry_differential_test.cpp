// The move key against the computer's move generator, in every variant: each move the
// generator lists, pressed square by square through the real move entry, is taken leg by
// leg, ends the turn and leaves the board that apply_move gives; and each turn that the move
// entry takes is one the generator lists, but for the one way the two may differ.
//
// That way: under the maximum-capture rule the move entry checks the length of the chain only
// when the piece is selected, so the legs that follow may take any capture option, and a
// shorter chain of that piece ends the turn too; the generator lists only the longest. Such
// turns are counted, not refused, and each must be a complete capture chain of the selected
// piece that the generator finds for it before the longest are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ai.hpp"
#include "online/state_relay.hpp"
#include "rules/move_entry.hpp"
#include "rules/rule_book.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan {
namespace {

using test::Log;

struct Position {
    const char* kind;
    Board board;
    char colour;  // the side to move
};

char opponent(char colour) { return colour == 'w' ? 'b' : 'w'; }
char colour_of(char cell) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(cell)));
}
char man(char colour) { return colour; }
char king(char colour) { return colour == 'w' ? 'W' : 'B'; }

// Positions of one variant: the start, games the computer plays against itself, and
// placements made to hold many captures.
class Positions {
  public:
    Positions(const RulesRecord& record, int size, std::uint32_t seed) : size_(size), rng_(seed) {
        ai_.mode = record;
    }

    std::vector<Position> all() {
        std::vector<Position> out;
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
    void self_play(std::vector<Position>& out) {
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
            turn = opponent(turn);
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
                    b[r][c] = chance(kings) ? king(side) : man(side);
                }
        return b;
    }

    // Men of the side to move one and two rows short of crowning, among enemy pieces by
    // the crowning edge, so that captures and moves crown, some in the middle of a chain.
    Position about_to_crown() {
        const char side = colour();
        Board b = empty();
        for (int k = 0; k < 5; ++k) {
            const int r = from_crowning(side, k);
            for (int c = 0; c < size_; ++c) {
                if (!playable(r, c)) continue;
                if ((k == 1 || k == 2) && chance(0.35))
                    b[r][c] = man(side);
                else if (k != 1 && k != 2 && chance(0.3))
                    b[r][c] = chance(0.2) ? king(opponent(side)) : man(opponent(side));
                else if (chance(0.3))
                    b[r][c] = man(opponent(side));
            }
        }
        return {"about to crown", b, side};
    }

    // The side to move on rows of one parity, the other side's men packed on the rows
    // between: jumps lead from one empty row to the next, along long chains that come
    // round to squares they landed on before.
    Position chains() {
        const char side = colour();
        const int parity = below(2);
        Board b = empty();
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c)
                if (playable(r, c) && r % 2 != parity && chance(0.55))
                    b[r][c] = chance(0.1) ? king(opponent(side)) : man(opponent(side));
        const int movers = 1 + below(3);
        for (int i = 0; i < movers; ++i) {
            int r = 0, c = 0;
            do {
                r = below(size_);
                c = below(size_);
            } while (r % 2 != parity || !playable(r, c) || b[r][c] != empty_cell);
            b[r][c] = chance(0.6) ? king(side) : man(side);
        }
        return {"long and circular chains", b, side};
    }

    // Kings of the side to move on an open board with scattered enemy pieces: long moves
    // and long captures where kings fly.
    Position flying_kings() {
        const char side = colour();
        Board b = empty();
        const double enemies = 0.08 + 0.17 * std::uniform_real_distribution<double>(0, 1)(rng_);
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c) {
                if (!playable(r, c)) continue;
                if (chance(enemies))
                    b[r][c] = chance(0.25) ? king(opponent(side)) : man(opponent(side));
                else if (chance(0.05))
                    b[r][c] = chance(0.7) ? king(side) : man(side);
            }
        return {"flying kings", b, side};
    }

    int size_;
    std::mt19937 rng_;
    AI ai_;
};

// The move key of one player's turn on the real move entry, from a given moment of it.
class MoveKey {
  public:
    MoveKey(const RulesRecord& record, const Board& board, char colour,
            const Movement& movement = {}, Scores scores = {0, 0})
        : white_(colour == 'w') {
        state_.set_gamemode(record);
        state_.set_board(board);
        state_.set_move_stack({});
        state_.set_scores(scores);
        state_.set_wantturn(white_);
        state_.set_turn(turn_of(white_));
        state_.set_mode(Mode::offline);
        state_.set_movement(movement);
    }
    // What one press on `square` said and played.
    Log press(Square square) {
        log_.clear();
        state_.set_cursor(square.row, square.col);
        move(state_, voice_, relay_, handoff_);
        return log_;
    }
    const GameState& state() const { return state_; }
    bool turn_ended() const { return state_.turn() != turn_of(white_); }
    std::int64_t points() const { return state_.scores()[index_of(colour_of_flag(white_))]; }

  private:
    bool white_;
    Log log_;
    test::RecordingVoice<> voice_{log_};
    test::RecordingHandoff handoff_{log_};
    GameState state_;
    StateRelay relay_{state_};
};

// The points a capture of everything missing from `after` gives: a man 1, a king 2.
std::int64_t points_taken(const Board& before, const Board& after, char colour) {
    std::int64_t points = 0;
    for (std::size_t r = 0; r < before.size(); ++r)
        for (std::size_t c = 0; c < before[r].size(); ++c)
            if (before[r][c] != after[r][c] && colour_of(before[r][c]) == opponent(colour))
                points += is_king(piece_of(before[r][c])) ? 2 : 1;
    return points;
}

std::string shown(const MovePath& path, int size) {
    std::string out;
    for (const Square& s : path) out += (out.empty() ? "" : "-") + square_name(size, s.row, s.col);
    return out;
}

std::string shown(const Position& p) {
    std::ostringstream out;
    out << p.kind << ", " << (p.colour == 'w' ? "white" : "black") << " to move:\n";
    for (const std::string& row : p.board) out << "  " << row << '\n';
    return out.str();
}

std::string shown(const Log& log) {
    std::string out;
    for (const std::string& line : log) out += "\n    " + line;
    return out;
}

// A chain that lands on a square twice, or comes back to where it started.
bool is_circular(const MovePath& path) {
    for (std::size_t i = 0; i < path.size(); ++i)
        if (std::find(path.begin() + static_cast<long>(i) + 1, path.end(), path[i]) != path.end())
            return true;
    return false;
}

struct Figures {
    int positions = 0;
    int paths = 0;           // the generator's moves, each entered press by press
    int presses = 0;         // the presses that entered them
    int longest = 0;         // legs of the longest of them
    int circular = 0;        // of them, chains that land on a square twice or come back
    int crowning = 0;        // of them, moves that crown a man
    int long_legs = 0;       // of them, moves with a leg that a short move or jump cannot make
    int turns_taken = 0;     // turns the move entry takes, found by pressing every diagonal
    int shorter_chains = 0;  // of those, the rightful differences
    int disagreements = 0;

    void add(const Figures& f) {
        positions += f.positions;
        paths += f.paths;
        presses += f.presses;
        longest = std::max(longest, f.longest);
        circular += f.circular;
        crowning += f.crowning;
        long_legs += f.long_legs;
        disagreements += f.disagreements;
        turns_taken += f.turns_taken;
        shorter_chains += f.shorter_chains;
    }
    static void print_heading() {
        std::cout << std::left << std::setw(15) << "variant" << std::right << std::setw(10)
                  << "positions" << std::setw(8) << "paths" << std::setw(9) << "presses"
                  << std::setw(8) << "longest" << std::setw(10) << "circular" << std::setw(10)
                  << "crowning" << std::setw(11) << "long legs" << std::setw(13) << "turns taken"
                  << std::setw(16) << "shorter chains" << std::setw(15) << "disagreements" << '\n';
    }
    void print(const std::string& name) const {
        std::cout << std::left << std::setw(15) << name << std::right << std::setw(10) << positions
                  << std::setw(8) << paths << std::setw(9) << presses << std::setw(8) << longest
                  << std::setw(10) << circular << std::setw(10) << crowning << std::setw(11)
                  << long_legs << std::setw(13) << turns_taken << std::setw(16) << shorter_chains
                  << std::setw(15) << disagreements << '\n';
    }
};

class Agreement {
  public:
    Agreement(const char* variant, const RulesRecord& record) : variant_(variant), record_(record) {
        ai_.mode = record;
        size_ = ai_.size();
        max_capture_ = record.get_flag("max_capture", false);
    }

    void check(const Position& p) {
        ++figures.positions;
        const auto moves = ai_.get_legal_moves(p.board, p.colour);
        for (const MovePath& path : moves) enter(p, path);
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c)
                if (colour_of(p.board[r][c]) == p.colour) {
                    MoveKey key(record_, p.board, p.colour);
                    key.press({r, c});
                    if (key.state().movement() == Movement{{r, c}})
                        explore(p, moves, {{r, c}}, p.board, {0, 0});
                }
    }

    Figures figures;
    std::vector<std::string> faults;

  private:
    void fault(const Position& p, const std::string& what) {
        ++figures.disagreements;
        faults.push_back(std::string(variant_) + ", " + shown(p) + what);
    }

    // The generator's move, pressed square by square.
    void enter(const Position& p, const MovePath& path) {
        ++figures.paths;
        if (AI::capture_count(path) > 0) {
            figures.longest = std::max(figures.longest, static_cast<int>(path.size()) - 1);
            if (is_circular(path)) ++figures.circular;
        }
        MoveKey key(record_, p.board, p.colour);
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Log said = key.press(path[i]);
            ++figures.presses;
            const bool last = i + 1 == path.size();
            const Movement expected(path.begin(), path.begin() + static_cast<long>(i + 1));
            const bool taken = last ? key.turn_ended() && key.state().movement().empty() &&
                                          !said.empty() && said.back() == "computer_turn"
                                    : !key.turn_ended() && key.state().movement() == expected;
            if (!taken) {
                fault(p, shown(path, size_) + ": press " + std::to_string(i + 1) + " on " +
                             square_name(size_, path[i].row, path[i].col) +
                             " was not taken:" + shown(said));
                return;
            }
        }
        const Board after = ai_.apply_move(p.board, path);
        const Square from = path.front(), to = path.back();
        if (!is_king(piece_of(p.board[from.row][from.col])) &&
            is_king(piece_of(after[to.row][to.col])))
            ++figures.crowning;
        for (std::size_t i = 1; i < path.size(); ++i)
            if (std::abs(path[i].row - path[i - 1].row) > (AI::capture_count(path) ? 2 : 1)) {
                ++figures.long_legs;
                break;
            }
        if (key.state().board() != after)
            fault(p, shown(path, size_) + ": the board differs from apply_move's");
        if (key.points() != points_taken(p.board, after, p.colour))
            fault(p, shown(path, size_) + ": scored " + std::to_string(key.points()));
    }

    // Every press on the diagonals of the moving piece, from one moment of the turn;
    // each turn that ends is held against the generator's list.
    void explore(const Position& p, const std::vector<MovePath>& listed, const Movement& movement,
                 const Board& board, Scores scores) {
        const Square at = movement.back();
        for (const auto& step : RuleBook::all_diagonals()) {
            for (Square s{at.row + step.dr, at.col + step.dc};
                 s.row >= 0 && s.row < size_ && s.col >= 0 && s.col < size_;
                 s = {s.row + step.dr, s.col + step.dc}) {
                MoveKey key(record_, board, p.colour, movement, scores);
                key.press(s);
                Movement path = movement;
                path.push_back(s);
                if (key.turn_ended()) {
                    taken(p, listed, path, key.state().board());
                } else if (key.state().movement() == path) {
                    explore(p, listed, path, key.state().board(), key.state().scores());
                }
            }
        }
    }

    void taken(const Position& p, const std::vector<MovePath>& listed, const MovePath& path,
               const Board& after) {
        ++figures.turns_taken;
        if (std::find(listed.begin(), listed.end(), path) != listed.end()) return;  // entered above
        if (max_capture_ && is_shorter_chain(p, listed, path)) {
            ++figures.shorter_chains;
            if (after != ai_.apply_move(p.board, path))
                fault(p, shown(path, size_) + ": the board differs from apply_move's");
            return;
        }
        fault(p, shown(path, size_) + ": taken by the move entry, not a legal move");
    }

    // A complete capture chain of the piece, shorter than the side's longest.
    bool is_shorter_chain(const Position& p, const std::vector<MovePath>& listed,
                          const MovePath& path) const {
        const auto chains = ai_.get_captures_for_piece(p.board, path[0].row, path[0].col);
        return std::find(chains.begin(), chains.end(), path) != chains.end() &&
               AI::capture_count(path) < AI::capture_count(listed.front());
    }

    const char* variant_;
    RulesRecord record_;
    AI ai_;
    int size_ = 8;
    bool max_capture_ = false;
};

TEST(MoveEntryAgainstGenerator, EveryGeneratedMoveCanBeEnteredAndNothingElse) {
    std::map<std::string, Figures> by_variant;
    std::vector<std::string> faults;
    std::uint32_t seed = 1105;
    for (const auto& variant : test::variants()) {
        const RulesRecord record = test::record_of(variant.name);
        Agreement agreement(variant.name, record);
        for (const Position& p : Positions(record, variant.rules.size, seed++).all())
            agreement.check(p);
        by_variant[variant.name] = agreement.figures;
        faults.insert(faults.end(), agreement.faults.begin(), agreement.faults.end());
    }

    Figures total;
    Figures::print_heading();
    for (const auto& variant : test::variants()) {
        const Figures& f = by_variant[variant.name];
        f.print(variant.name);
        total.add(f);
        // Every turn the move entry took is a listed move or a rightful difference, and
        // the positions held long chains and chains that come round in every variant.
        EXPECT_EQ(f.turns_taken, f.paths + f.shorter_chains) << variant.name;
        if (!variant.rules.max_capture) {
            EXPECT_EQ(f.shorter_chains, 0) << variant.name;
        }
        EXPECT_GE(f.longest, 5) << variant.name;
        EXPECT_GT(f.circular, 0) << variant.name;
        EXPECT_GT(f.crowning, 0) << variant.name;
        if (variant.rules.flying_kings) {
            EXPECT_GT(f.long_legs, 0) << variant.name;
        }
    }
    total.print("all");

    EXPECT_TRUE(faults.empty()) << faults.size() << " disagreements, the first:\n"
                                << faults.front();
}

}  // namespace
}  // namespace vorlan
