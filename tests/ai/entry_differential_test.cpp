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
//
// On capture lattices, whose sequences both sides stop searching at the same bounds, each
// piece's selection is held to the generator's list and a few of its moves are entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ai.hpp"
#include "online/state_relay.hpp"
#include "rules/move_entry.hpp"
#include "rules/rule_book.hpp"
#include "tests/ai/game_positions.hpp"
#include "tests/ai/support.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan {
namespace {

using test::Log;

using Position = test::GamePosition;
using test::other_side;
using test::side_of;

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
            if (before[r][c] != after[r][c] && side_of(before[r][c]) == other_side(colour))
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
    Agreement(const std::string& name, const RulesRecord& record) : name_(name), record_(record) {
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
                if (side_of(p.board[r][c]) == p.colour) {
                    MoveKey key(record_, p.board, p.colour);
                    key.press({r, c});
                    if (key.state().movement() == Movement{{r, c}})
                        explore(p, moves, {{r, c}}, p.board, {0, 0});
                }
    }

    // On a capture lattice the turns that the move entry takes are too many to press, and
    // the lists of both sides stop at the bound of legs. Every piece is selectable exactly
    // when the generator lists a move of it, and the first, the last and a few listed moves
    // between them are entered.
    void check_lattice(const Position& p) {
        ++figures.positions;
        const auto moves = ai_.get_legal_moves(p.board, p.colour);
        constexpr std::size_t entered = 5;
        for (std::size_t k = 0; k < std::min(entered, moves.size()); ++k)
            enter(p, moves[k * (moves.size() - 1) / std::max<std::size_t>(entered - 1, 1)]);
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c) {
                if (side_of(p.board[r][c]) != p.colour) continue;
                MoveKey key(record_, p.board, p.colour);
                key.press({r, c});
                const bool selected = key.state().movement() == Movement{{r, c}};
                const bool listed = std::any_of(moves.begin(), moves.end(), [&](const MovePath& m) {
                    return m.front() == Square{r, c};
                });
                if (selected != listed)
                    fault(p, square_name(size_, r, c) +
                                 (selected ? " was selected; the generator lists no move of it"
                                           : " was refused; the generator lists its moves"));
            }
    }

    Figures figures;
    std::vector<std::string> faults;

  private:
    void fault(const Position& p, const std::string& what) {
        ++figures.disagreements;
        faults.push_back(name_ + ", " + shown(p) + what);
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

    std::string name_;
    RulesRecord record_;
    AI ai_;
    int size_ = 8;
    bool max_capture_ = false;
};

TEST(MoveEntryAgainstGenerator, EveryGeneratedMoveCanBeEnteredAndNothingElse) {
    std::map<std::string, Figures> by_variant;
    std::vector<std::string> faults;
    for (const test::PositionSet& set : test::variant_positions()) {
        Agreement agreement(set.name, set.record);
        for (const Position& p : set.positions) agreement.check(p);
        by_variant[set.name] = agreement.figures;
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

// Both sides stop one piece's capture search at the same bound of legs, so the player can
// select the pieces, and enter the moves, that the computer would play on a board where the
// sequences are far too many to find them all.
TEST(MoveEntryAgainstGenerator, CaptureLatticesAgreeWhereBothStop) {
    Figures total;
    std::vector<std::string> faults;
    for (const test::PositionSet& set : test::lattice_positions()) {
        Agreement agreement(set.name, set.record);
        for (const Position& p : set.positions) agreement.check_lattice(p);
        total.add(agreement.figures);
        faults.insert(faults.end(), agreement.faults.begin(), agreement.faults.end());
    }
    Figures::print_heading();
    total.print("lattices");
    EXPECT_GE(total.longest, 100);
    EXPECT_TRUE(faults.empty()) << faults.size() << " disagreements, the first:\n"
                                << faults.front();
}

}  // namespace
}  // namespace vorlan
