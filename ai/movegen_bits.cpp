// The generator's whole-set paths for 8 by 8 and 10 by 10 boards: which pieces can capture
// and how many moves each side has, with the board size a compile-time constant so that
// every diagonal step is a fixed shift.
#include "ai/movegen.hpp"

namespace vorlan::engine {

namespace {

template <int D>
Bits step(Bits b) {
    if constexpr (D >= 0)
        return b << D;
    else
        return b >> -D;
}

// Pieces with an opponent piece next to them along D and a free cell beyond it.
template <int D>
Bits jumpers_along(Bits pieces, Bits opponent, Bits free) {
    return pieces & step<-D>(opponent & step<-D>(free));
}

template <int D>
int steps_along(Bits pieces, Bits free) {
    return popcount(pieces & step<-D>(free));
}

// `dirs` has bit i set for the i-th diagonal in the rules' order: up-left, up-right,
// down-left, down-right; on an N by N board they move a bit by -(N + 2), -N, N, N + 2.
template <int N>
Bits jumpers(Bits pieces, unsigned dirs, Bits opponent, Bits free) {
    Bits out = 0;
    if (dirs & 1) out |= jumpers_along<-(N + 2)>(pieces, opponent, free);
    if (dirs & 2) out |= jumpers_along<-N>(pieces, opponent, free);
    if (dirs & 4) out |= jumpers_along<N>(pieces, opponent, free);
    if (dirs & 8) out |= jumpers_along<N + 2>(pieces, opponent, free);
    return out;
}

template <int N>
int step_count(Bits pieces, unsigned dirs, Bits free) {
    int count = 0;
    if (dirs & 1) count += steps_along<-(N + 2)>(pieces, free);
    if (dirs & 2) count += steps_along<-N>(pieces, free);
    if (dirs & 4) count += steps_along<N>(pieces, free);
    if (dirs & 8) count += steps_along<N + 2>(pieces, free);
    return count;
}

constexpr unsigned all_diagonals = 15;

Bits free_cells(Bits board, const Position& pos) {
    return board & ~(bits_of(pos.pieces[0]) | bits_of(pos.pieces[1]));
}

}  // namespace

void Generator::init_bits() {
    for (int r = 0; r < rules_.size; ++r)
        for (int c = 0; c < rules_.size; ++c)
            board_ |= static_cast<Bits>(1) << rules_.bit(rules_.index(r, c));
    if (!rules_.flying_kings) return;
    rays_.resize(rules_.size * rules_.width);
    for (int b = 0; b < rules_.size * rules_.width; ++b) {
        for (int i = 0; i < 4; ++i) {
            const int d = rules_.diagonal[i];
            for (int s = b + d; has_bit(board_, s); s += d)
                rays_[b][i] |= static_cast<Bits>(1) << s;
        }
    }
}

template <int N>
Bits Generator::capturers(int side, Bits free, int& flying_moves) const {
    const Bits opponent = bits_of(pos_.pieces[1 - side]);
    const Bits kings = bits_of(pos_.kings[side]);
    const Piece man = man_of(side ? Colour::white : Colour::black);
    Bits out = jumpers<N>(bits_of(pos_.pieces[side]) & ~kings, rules_.capture_dirs[code(man)],
                          opponent, free);
    if (!rules_.flying_kings) return out | jumpers<N>(kings, all_diagonals, opponent, free);
    const Bits occupied = board_ & ~free;
    for_each_bit(kings, [&](int bit) {
        const PieceScan scan = scan_flying_king(bit, opponent, occupied, free);
        if (scan.can_capture)
            out |= static_cast<Bits>(1) << bit;
        else
            flying_moves += scan.simple_moves;
    });
    return out;
}

Bits Generator::capturing_pieces(int side) const {
    int unused = 0;
    const Bits free = free_cells(board_, pos_);
    return rules_.size == 8 ? capturers<8>(side, free, unused) : capturers<10>(side, free, unused);
}

// The first piece along each ray is found with one bit scan: the lowest bit on the rays
// going down the board, the highest on those going up.
Generator::PieceScan Generator::scan_flying_king(int bit, Bits opponent, Bits occupied,
                                                 Bits free) const {
    ++looks_;
    PieceScan scan;
    for (int i = 0; i < 4; ++i) {
        const int d = rules_.diagonal[i];
        const Bits ray = rays_[bit][i];
        const Bits blockers = ray & occupied;
        if (blockers == 0) {
            scan.simple_moves += popcount(ray);
            continue;
        }
        const int first = d > 0 ? lowest_bit(blockers) : highest_bit(blockers);
        scan.simple_moves += (first - bit) / d - 1;
        if (has_bit(opponent, first) && has_bit(free, first + d)) scan.can_capture = true;
    }
    return scan;
}

template <int N>
Mobility Generator::mobility_by_bits() {
    const Bits free = free_cells(board_, pos_);
    int result[2];
    for (int side : {0, 1}) {
        int simple = 0;
        Count captures;
        SideLegs legs;
        for_each_bit(capturers<N>(side, free, simple),
                     [&](int bit) { walk_.walk(rules_.square(bit), legs, captures); });
        if (captures.total > 0) {
            result[side] = captures.result(rules_.max_capture);
            continue;
        }
        const Bits kings = bits_of(pos_.kings[side]);
        const Piece man = man_of(side ? Colour::white : Colour::black);
        simple +=
            step_count<N>(bits_of(pos_.pieces[side]) & ~kings, rules_.move_dirs[code(man)], free);
        if (!rules_.flying_kings) simple += step_count<N>(kings, all_diagonals, free);
        result[side] = simple;
    }
    return {result[0], result[1]};
}

Mobility Generator::mobility() {
    if (rules_.size == 8) return mobility_by_bits<8>();
    if (rules_.size == 10) return mobility_by_bits<10>();
    return mobility_by_piece();
}

}  // namespace vorlan::engine
