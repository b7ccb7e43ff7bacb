#include "ai/movegen.hpp"

namespace vorlan::engine {

Generator::Generator(const Ruleset& rules, Position& position) : rules_(rules), pos_(position) {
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

// The moving piece is lifted off its square for the whole search: its own rays and jumps
// never cross the square it stands on, and once it has left the start square that square
// is free for the rest of the sequence.
template <class Sink>
void Generator::captures_from(Sq from, Sink& sink) {
    const Piece piece = pos_.cells[from];
    mover_ = colour_of(piece);
    if (mover_ == Colour::none) return;
    pos_.cells[from] = Piece::empty;
    path_[0] = from;
    dfs(from, piece, 0, sink);
    pos_.cells[from] = piece;
}

template <class Sink>
void Generator::dfs(Sq at, Piece piece, int legs, Sink& sink) {
    const auto& cells = pos_.cells;
    bool found = false;
    if (is_king(piece) && rules_.flying_kings) {
        for (int d : rules_.diagonal) {
            int enemy = -1;
            for (int s = at + d; cells[s] != border; s += d) {
                const Piece c = cells[s];
                if (c == Piece::empty) {
                    if (enemy >= 0) {
                        found = true;
                        take(static_cast<Sq>(enemy), static_cast<Sq>(s), piece, legs, sink);
                    }
                    continue;
                }
                if (colour_of(c) == mover_ || enemy >= 0) break;
                enemy = s;
            }
        }
    } else {
        const Ruleset::Steps& steps = rules_.capture_steps_of(piece);
        const Colour enemy = opponent(mover_);
        for (int i = 0; i < steps.count; ++i) {
            const int middle = at + steps.offset[i];
            if (colour_of(cells[middle]) != enemy) continue;  // the border has no colour
            const int landing = middle + steps.offset[i];
            if (cells[landing] != Piece::empty) continue;
            found = true;
            take(static_cast<Sq>(middle), static_cast<Sq>(landing), piece, legs, sink);
        }
    }
    if (!found && legs > 0) sink.complete(path_.data(), taken_.data(), legs, piece);
}

template <class Sink>
void Generator::take(Sq enemy, Sq landing, Piece piece, int legs, Sink& sink) {
    const Piece captured = pos_.cells[enemy];
    pos_.cells[enemy] = Piece::empty;
    path_[legs + 1] = landing;
    taken_[legs] = {enemy, captured};
    const Piece next = rules_.promoted(piece, landing);
    if (next != piece && rules_.promotion_ends)
        sink.complete(path_.data(), taken_.data(), legs + 1, next);
    else
        dfs(landing, next, legs + 1, sink);
    pos_.cells[enemy] = captured;
}

void Generator::legal_moves(Colour colour, MoveList& out) {
    out.clear();
    Collect sink{out, rules_.max_capture};
    if (colour == Colour::none) return;
    const int side = index_of(colour);
    if (uses_bits()) {
        for_each_bit(capturing_pieces(side),
                     [&](int bit) { captures_from(rules_.square(bit), sink); });
    } else {
        for_each_piece(rules_, pos_, side, [&](Sq sq) {
            if (scan_piece(sq).can_capture) captures_from(sq, sink);
        });
    }
    if (!out.empty()) return;
    for_each_piece(rules_, pos_, side, [&](Sq sq) { simple_moves_for_piece(sq, out); });
}

void Generator::captures_for_piece(Sq from, MoveList& out) {
    out.clear();
    Collect sink{out, false};
    captures_from(from, sink);
}

void Generator::simple_moves_for_piece(Sq from, MoveList& out) {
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

void Generator::count_captures(Sq from, Count& count) { captures_from(from, count); }

Mobility Generator::mobility_by_piece() {
    Count captures[2];
    int simple[2] = {0, 0};
    for (int side : {0, 1}) {
        for_each_piece(rules_, pos_, side, [&](Sq sq) {
            const PieceScan scan = scan_piece(sq);
            if (scan.can_capture)
                captures_from(sq, captures[side]);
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
