#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "i18n/text.hpp"

// The texts that travel in English (relayed to the friend, sent by the game server, kept in
// the move list and the last move of saved games and game-state records), each a whole
// sentence with placeholders so that a translation may put them in its own order. The English
// text is made from a form; the player's language is made from the English text, form by form.
namespace vorlan {

// A sentence with a "%s" for each slot. `slots` names what fills each: 's' a square
// ("C3"), 'n' a number, 't' any text (last slot only).
struct Form {
    const char* english;
    const char* slots;
};

// The form in English and in the player's language.
std::string english(const Form& form, std::initializer_list<std::string_view> args);
std::string local(const Form& form, std::initializer_list<std::string_view> args);

// Texts longer than this are spoken as received: no form is that long.
inline constexpr std::size_t max_known_text = 400;

// `text` in the player's language when it is one of the known forms (squares, numbers,
// codes and names kept), else `text` itself. Work: each form read once over `text`.
std::string translated(std::string_view text);

namespace sentences {

// Indexed [0] for a man, [1] for a king (is_king), or by colour [0] white, [1] black.
using ByPiece = Form[2];
using ByColourPiece = Form[2][2];

// The player's move entry: kept in the move list and relayed.
inline constexpr ByPiece moved = {
    // TRANSLATORS: the player's own move. "soldier" is a man, "king" a king; each %s is a
    // square's name, as "C3", said as it is.
    {tr_mark("soldier moved from %s to %s"), "ss"},
    {tr_mark("king moved from %s to %s"), "ss"}};
inline constexpr Form promoted_at = {tr_mark("Piece promoted at %s"), "s"};
inline constexpr ByColourPiece captures = {
    // TRANSLATORS: the side ("white") that took, the piece taken and its square, the
    // capturing piece's square before and after the jump.
    {{tr_mark("white captures soldier at %s by moving %s to %s"), "sss"},
     {tr_mark("white captures king at %s by moving %s to %s"), "sss"}},
    {{tr_mark("black captures soldier at %s by moving %s to %s"), "sss"},
     {tr_mark("black captures king at %s by moving %s to %s"), "sss"}}};
inline constexpr Form promoted_to_king = {tr_mark("Piece promoted to king."), ""};
inline constexpr ByPiece captured = {{tr_mark("soldier captured."), ""},
                                     {tr_mark("king captured."), ""}};

// The computer's moves: kept in the move list.
inline constexpr Form opponent_promotes = {tr_mark("Opponent promotes at %s."), "s"};
// [0] a man, [1] a king, [2] anything else.
inline constexpr Form opponent_captures[3] = {
    // TRANSLATORS: the computer's capture: the piece taken and its square, the capturing
    // piece's square before and after the jump.
    {tr_mark("Opponent captures soldier at %s by moving %s to %s."), "sss"},
    {tr_mark("Opponent captures king at %s by moving %s to %s."), "sss"},
    {tr_mark("Opponent captures piece at %s by moving %s to %s."), "sss"}};
inline constexpr Form opponent_moves[3] = {{tr_mark("Opponent moves soldier from %s to %s."), "ss"},
                                           {tr_mark("Opponent moves king from %s to %s."), "ss"},
                                           {tr_mark("Opponent moves piece from %s to %s."), "ss"}};
inline constexpr Form you_lost = {
    tr_mark("As you have no more possible moves, you have lost the game!"), ""};

// Online: relayed by the client.
inline constexpr Form prompt_aborted = {tr_mark("Your friend aborted the prompt."), ""};

// The game server's texts.
inline constexpr Form server_texts[] = {
    {tr_mark("Connected to the game server."), ""},
    // TRANSLATORS: %s is the six-digit code that the friend types to join.
    {tr_mark("Your game code is %s."), "n"},
    {tr_mark("You have no game open."), ""},
    {tr_mark("You play without a name."), ""},
    // TRANSLATORS: %s is the name the player gave the server.
    {tr_mark("Welcome, %s."), "t"},
    // TRANSLATORS: %s is the friend's name.
    {tr_mark("You are playing with %s."), "t"},
    {tr_mark("You have been away too long."), ""},
    {tr_mark("The game server is closing."), ""},
    {tr_mark("What is your name?"), ""},
    {tr_mark("The game server is full. Please try again later."), ""},
    {tr_mark("Too many connections from your address. Please try again later."), ""},
    {tr_mark("No game can be opened now. Please try again later."), ""},
    {tr_mark("Too many wrong codes. Please try again later."), ""},
    {tr_mark("There is no game waiting with that code."), ""},
    {tr_mark("That game already has two players."), ""},
    {tr_mark("Online Game."), ""},
    {tr_mark("New Game."), ""},
    {tr_mark("Join Game."), ""},
};

}  // namespace sentences

}  // namespace vorlan
