#include "ui/announcements.hpp"

#include <cctype>

#include "i18n/sentences.hpp"

namespace vorlan {
namespace {

bool is_piece(char cell) { return cell != empty_cell; }

// Squares in row-major order, numbered 0 .. rows*cols-1, so both searches walk one index.
int number_of(const Board& board, Square s) {
    return s.row * static_cast<int>(board[s.row].size()) + s.col;
}

Square square_at(const Board& board, int index) {
    const int cols = static_cast<int>(board.front().size());
    return {index / cols, index % cols};
}

int square_count(const Board& board) {
    return board.empty() ? 0 : static_cast<int>(board.size() * board.front().size());
}

char cell_at(const Board& board, int index) {
    const Square s = square_at(board, index);
    return board[s.row][s.col];
}

// Walks from `from` in steps of `step` (+1 or -1) without wrapping; the first piece found
// after `from`, else the first piece from the far end, which may be `from` itself.
PieceJump find_piece(const Board& board, Square from, int step) {
    const int count = square_count(board);
    const int start = number_of(board, from);
    for (int i = start + step; i >= 0 && i < count; i += step)
        if (is_piece(cell_at(board, i))) return {square_at(board, i), false};
    const int first = step > 0 ? 0 : count - 1;
    for (int i = first; i >= 0 && i < count; i += step)
        if (is_piece(cell_at(board, i))) return {square_at(board, i), true};
    return {};
}

}  // namespace

std::string piece_words(char cell) {
    const Piece piece = piece_of(cell);
    if (colour_of(piece) == Colour::none) return "";
    // [colour][piece]: white 0, black 1; a man 0, a king 1.
    static constexpr const char* words[2][2] = {{tr_mark("White soldier"), tr_mark("White king")},
                                                {tr_mark("Black soldier"), tr_mark("Black king")}};
    return tr(words[colour_of(piece) == Colour::white ? 0 : 1][is_king(piece) ? 1 : 0]);
}

std::string cell_announcement(int size, Square square, char cell) {
    if (cell == empty_cell) return square_name(size, square.row, square.col);
    return piece_words(cell);
}

std::string square_content(Square square, char cell) {
    if (cell != empty_cell) return piece_words(cell);
    return (square.row + square.col) % 2 == 1 ? tr("black square") : tr("white square");
}

std::string scores_text(const Scores& scores) {
    // Every count says "points" in English, one as well.
    const auto white = scores[index_of(Colour::white)];
    const auto black = scores[index_of(Colour::black)];
    // TRANSLATORS: key d, the scores; %s is the number of points.
    const std::string white_part =
        fill(tr_n("White: %s points", "White: %s points", static_cast<unsigned long>(white)),
             {std::to_string(white)});
    const std::string black_part =
        fill(tr_n("Black: %s points", "Black: %s points", static_cast<unsigned long>(black)),
             {std::to_string(black)});
    // TRANSLATORS: the two scores above joined, white's first.
    return fill(tr("%s, %s."), {white_part, black_part});
}

std::string turn_text(std::optional<Turn> turn, std::optional<bool> wantturn) {
    const bool white_to_move = turn.value_or(Turn::white) != Turn::black;
    if (wantturn && white_to_move == *wantturn) return tr("It is your turn.");
    return tr("it is not your turn.");
}

std::string last_move_text(const LastMove& lastmove) {
    if (!lastmove) return tr("The opposite side has yet to move.");
    std::string text;
    for (std::size_t i = 0; i < lastmove->size(); ++i) {
        if (i > 0) text += ' ';
        text += translated((*lastmove)[i]);
    }
    return text;
}

PieceJump next_piece(const Board& board, Square from) { return find_piece(board, from, +1); }

PieceJump previous_piece(const Board& board, Square from) { return find_piece(board, from, -1); }

}  // namespace vorlan
