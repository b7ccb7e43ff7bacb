#include "ui/announcements.hpp"

#include <cctype>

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
    std::string words = std::string(colour_word(colour_of(piece))) + " " + piece_word(piece);
    words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}

std::string cell_announcement(int size, Square square, char cell) {
    if (cell == empty_cell) return square_name(size, square.row, square.col);
    return piece_words(cell);
}

std::string square_content(Square square, char cell) {
    if (cell != empty_cell) return piece_words(cell);
    return (square.row + square.col) % 2 == 1 ? "black square" : "white square";
}

std::string scores_text(const Scores& scores) {
    return "White: " + std::to_string(scores[index_of(Colour::white)]) +
           " points, Black: " + std::to_string(scores[index_of(Colour::black)]) + " points.";
}

std::string turn_text(std::optional<Turn> turn, std::optional<bool> wantturn) {
    const bool white_to_move = turn.value_or(Turn::white) != Turn::black;
    if (wantturn && white_to_move == *wantturn) return "It is your turn.";
    return "it is not your turn.";
}

std::string last_move_text(const LastMove& lastmove) {
    if (!lastmove) return "The opposite side has yet to move.";
    std::string text;
    for (std::size_t i = 0; i < lastmove->size(); ++i) {
        if (i > 0) text += ' ';
        text += (*lastmove)[i];
    }
    return text;
}

PieceJump next_piece(const Board& board, Square from) { return find_piece(board, from, +1); }

PieceJump previous_piece(const Board& board, Square from) { return find_piece(board, from, -1); }

}  // namespace vorlan
