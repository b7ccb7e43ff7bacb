#include "ai/movegen.hpp"

namespace vorlan::engine {

Generator::Generator(const Ruleset& rules, Position& position)
    : rules_(rules), pos_(position), walk_(rules, rules, position.cells.data()) {
    if (uses_bits()) init_bits();
}

// Keeps every complete sequence, or under the maximum-capture rule only the longest: a
// longer one clears what was kept, an equal one is appended, so the order stays that of
// the scan.
struct Generator::Collect {
    MoveList& out;
    bool longest_only;
    int best = 0;

    void complete(const Sq* path, const Taken* taken, int legs, Piece piece) {
        if (longest_only) {
            if (legs < best) return;
            if (legs > best) {
                out.clear();
                best = legs;
            }
        }
        out.add_capture(path, taken, legs, piece);
    }
};

void Generator::legal_moves(Colour colour, MoveList& out) {
    out.clear();
    Collect sink{out, rules_.max_capture};
    if (colour == Colour::none) return;
    const int side = index_of(colour);
    SideLegs legs;
    if (uses_bits()) {
        for_each_bit(capturing_pieces(side),
                     [&](int bit) { walk_.walk(rules_.square(bit), legs, sink); });
    } else {
        for_each_piece(rules_, pos_, side, [&](Sq sq) {
            if (scan_piece(sq).can_capture) walk_.walk(sq, legs, sink);
        });
    }
    if (!out.empty()) return;
    for_each_piece(rules_, pos_, side, [&](Sq sq) { simple_moves_for_piece(sq, out); });
}

void Generator::captures_for_piece(Sq from, MoveList& out) {
    out.clear();
    Collect sink{out, false};
    SideLegs alone;
    walk_.walk(from, alone, sink);
}

void Generator::simple_moves_for_piece(Sq from, MoveList& out) {
    ++looks_;
    const auto& cells = pos_.cells;
    const Piece piece = cells[from];
    if (colour_of(piece) == Colour::none) return;
    if (is_king(piece) && rules_.flying_kings) {
        for (int d : rules_.diagonal)
            for (int s = from + d; cells[s] == Piece::empty; s += d)
                out.add_simple(from, static_cast<Sq>(s), piece);
        return;
    }
    const Ruleset::Steps& steps = rules_.move_steps_of(piece);
    for (int i = 0; i < steps.count; ++i) {
        const Sq to = static_cast<Sq>(from + steps.offset[i]);
        if (cells[to] == Piece::empty) out.add_simple(from, to, rules_.promoted(piece, to));
    }
}

// One look around the piece on `from`: whether it has a first capture leg (the cheap test
// before a sequence search) and, when it has not, how many simple moves it has.
Generator::PieceScan Generator::scan_piece(Sq from) const {
    ++looks_;
    const auto& cells = pos_.cells;
    const Piece piece = cells[from];
    const Colour enemy = opponent(colour_of(piece));
    PieceScan scan;
    if (is_king(piece) && rules_.flying_kings) {
        for (int d : rules_.diagonal) {
            int s = from + d;
            for (; cells[s] == Piece::empty; s += d) ++scan.simple_moves;
            // The border has no colour, so nothing beyond it is read.
            if (colour_of(cells[s]) == enemy && cells[s + d] == Piece::empty)
                scan.can_capture = true;
        }
        return scan;
    }
    const Ruleset::Steps& jumps = rules_.capture_steps_of(piece);
    for (int i = 0; i < jumps.count; ++i) {
        const int middle = from + jumps.offset[i];
        if (colour_of(cells[middle]) == enemy && cells[middle + jumps.offset[i]] == Piece::empty) {
            scan.can_capture = true;
            return scan;
        }
    }
    const Ruleset::Steps& steps = rules_.move_steps_of(piece);
    for (int i = 0; i < steps.count; ++i)
        scan.simple_moves += cells[from + steps.offset[i]] == Piece::empty;
    return scan;
}

Mobility Generator::mobility_by_piece() {
    Count captures[2];
    int simple[2] = {0, 0};
    for (int side : {0, 1}) {
        SideLegs legs;
        for_each_piece(rules_, pos_, side, [&](Sq sq) {
            const PieceScan scan = scan_piece(sq);
            if (scan.can_capture)
                walk_.walk(sq, legs, captures[side]);
            else  // they count only for a side that has no capture
                simple[side] += scan.simple_moves;
        });
    }
    auto count = [&](int side) {
        return captures[side].total > 0 ? captures[side].result(rules_.max_capture) : simple[side];
    };
    return {count(0), count(1)};
}

}  // namespace vorlan::engine
