// What the board screen says about squares, pieces, scores and turns: the words of the
// cursor announcements and the queries, and the search behind the next/previous piece keys.
// No window code here, so the wording is tested without a display.
#pragma once

#include <optional>
#include <string>

#include "rules/board.hpp"
#include "rules/game_state.hpp"

namespace vorlan {

// "White soldier", "Black king", ...; empty for an empty square.
std::string piece_words(char cell);

// What the cursor landing on a square says: the piece, or the square's name when empty.
std::string cell_announcement(int size, Square square, char cell);

// Key s: the piece, or "black square"/"white square" for an empty one.
std::string square_content(Square square, char cell);

// Key D.
std::string scores_text(const Scores& scores);

// Key T. A turn without a value, or the third value, counts as its truth value: white.
std::string turn_text(std::optional<Turn> turn, std::optional<bool> wantturn);

// Key l.
std::string last_move_text(const LastMove& lastmove);

// Where the next/previous piece key takes the cursor.
struct PieceJump {
    std::optional<Square> target;  // nothing when the board holds no piece
    bool wrapped = false;          // the search ran past the end and started again
};
PieceJump next_piece(const Board& board, Square from);
PieceJump previous_piece(const Board& board, Square from);

}  // namespace vorlan
