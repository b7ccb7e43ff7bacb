/*
 * Builds the saved games the savegame tests share: one mid-game position, one large enough to
 * strain sizes and counts, and a list of both together with smaller edge cases. Each call builds
 * its games anew, so a test may change what it receives.
 */
#include "tests/savegame/games.hpp"

#include <string>

#include "tests/savegame/support.hpp"

namespace vorlan::savegame::test {

SavedGame game_in_play() {
    SavedGame game;
    // Besides the six variant keys, the record carries a key no variant has, with a negative
    // value, so unknown entries must survive as they are.
    game.gamemode = RulesRecord({{"size", std::int64_t{10}},
                                 {"men_move_backward", false},
                                 {"men_capture_backward", true},
                                 {"flying_kings", true},
                                 {"max_capture", true},
                                 {"promotion_ends", false},
                                 {"house_rule", std::int64_t{-7}}});
    game.board = Board(10, std::string(10, '.'));
    game.board[0][1] = 'W';
    game.board[9][8] = 'B';
    game.board[4][5] = 'w';
    game.board[5][4] = 'b';
    game.scores = {12, 30};
    game.wantturn = false;
    // Repeated texts, repeated non-ASCII byte strings, a one-character move and an empty one.
    game.move_stack = {"White soldier moves from A3 to B4.",
                       "Black captures on C5 \xE2\x80\x94 ouch.",
                       "White soldier moves from A3 to B4.",
                       "\xC3\xA9",
                       "\xC3\xA9",
                       ".",
                       ""};
    game.turn = Turn::nobody;
    return game;
}

SavedGame huge_game() {
    SavedGame game = new_english_game();
    // These 994 added keys bring the rules record to the 1,000 entries named in the header.
    for (int i = 0; i < 994; ++i) game.gamemode.set("extra " + std::to_string(i), std::int64_t{i});
    // 3,001 moves cycle through seven texts. Split into batches of 1,000, that leaves a final
    // batch of one.
    for (int i = 0; i < 3001; ++i) game.move_stack.push_back("Move " + std::to_string(i % 7) + ".");
    game.move_stack[1500] = std::string(70000, 'x');
    // These scores lie on either side of the two-byte boundary, as 255 and 256 below lie on either
    // side of the one-byte boundary.
    game.scores = {65535, 65536};
    return game;
}

std::vector<SavedGame> sample_games() {
    SavedGame one_move = new_english_game();
    one_move.move_stack = {"White soldier moves from C3 to D4."};
    one_move.turn = Turn::black;
    one_move.scores = {255, 256};
    SavedGame largest = new_english_game();
    // The largest board, 26 by 26, goes with a record that holds only its size.
    largest.gamemode = RulesRecord({{"size", std::int64_t{26}}});
    largest.board = Board(26, std::string(26, 'b'));
    largest.wantturn = false;
    return {new_english_game(), game_in_play(), huge_game(), one_move, largest};
}

}  // namespace vorlan::savegame::test
