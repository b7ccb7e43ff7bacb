/*
 * Each test sets up a game where the computer is to move, runs one computer turn through `aim`,
 * and then checks what happened. The fixture puts every effect into one shared log, so its order
 * is checked as a single list: the fake clock's waits, the recording voice's sentences and sounds,
 * and the `leave_board` callback. The tests also check the game state after the turn: board, turn,
 * scores, lastmove, movement and move stack. The fixture's own stop_source lets a test stop the
 * turn before it starts, during a wait or during a sentence.
 */
#include "ai/turn_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "online/state_relay.hpp"
#include "tests/ai/support.hpp"
#include "tests/ai/turn_fakes.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan {
namespace {

using test::board_with;
using test::Log;
using test::slept;
using Sentences = std::vector<std::string>;

const std::string your_turn = "It is your turn.";

class TurnDriverTest : public ::testing::Test {
  protected:
    // The computer to move; `lastmove` and `movement` hold leftovers the turn must replace.
    void new_game(const char* variant, Board board, bool player_white) {
        state.set_gamemode(test::record_of(variant));
        state.set_board(std::move(board));
        state.set_wantturn(player_white);
        // The computer holds the colour the player does not want, and it is given the move.
        state.set_turn(turn_of(!player_white));
        // One entry is seeded so that moves_added can drop it and leave only what this turn adds.
        state.set_move_stack({"earlier move."});
        state.set_lastmove(Sentences{"old"});
        state.set_movement({{1, 1}});
        state.set_mode(Mode::offline);
    }

    void run() {
        // The turn is built anew on each run so that it sees the fixture's current members. The
        // random draw records its bounds and always returns 3.25, so a drawn pause shows in the
        // log as slept(3.25).
        const ComputerTurn turn{state,
                                ai,
                                voice,
                                relay,
                                [this] { log.push_back("leave_board"); },
                                clock,
                                [this](double low, double high) {
                                    draws.emplace_back(low, high);
                                    return 3.25;
                                }};
        // The checks after run() read the finished turn, so this call must return only once the
        // turn is over. A stop requested before it is seen at once.
        aim(turn, stop.get_token());
    }

    // Skips the "earlier move." entry seeded by new_game. This needs at least one entry in the
    // stack, which new_game provides.
    Sentences moves_added() const {
        Sentences all = state.move_stack();
        return Sentences(all.begin() + 1, all.end());
    }

    // The voice, the clock and the leave_board callback all write to this one log.
    Log log;
    GameState state;
    StateRelay relay{state};
    AI ai;
    test::RecordingVoice<> voice{log};
    test::FakeClock clock{log};
    std::vector<std::pair<double, double>> draws;
    std::stop_source stop;
};

// Black's only move: (2, 1) to (3, 0).
Board one_simple_move() { return board_with(8, {{2, 1, 'b'}, {3, 2, 'w'}, {4, 3, 'w'}}); }

TEST_F(TurnDriverTest, SimpleMoveIsAnnouncedPlayedAndTheTurnHandedBack) {
    new_game("english", one_simple_move(), true);
    Sentences lastmove_at_first_sentence{"not read"};
    // "not read" is a sentinel, so only the first sentence spoken records lastmove. The empty
    // value expected below shows that lastmove is cleared before anything is said.
    voice.on_speak = [&](const std::string&) {
        if (lastmove_at_first_sentence == Sentences{"not read"})
            lastmove_at_first_sentence = state.lastmove().value();
    };
    run();

    const std::string sentence = "Opponent moves soldier from B6 to A5.";
    // FakeClock time does not move during the search, so it counts as taking 0 seconds and is
    // followed by the 2-second wait. Then come the sentence, the move sound and the hand-back.
    EXPECT_EQ(log, (Log{slept(2), sentence, "play:tap.ogg", your_turn}));
    EXPECT_TRUE(lastmove_at_first_sentence.empty());
    EXPECT_EQ(state.lastmove(), Sentences{sentence});
    EXPECT_EQ(moves_added(), Sentences{sentence});
    EXPECT_EQ(state.board(), board_with(8, {{3, 0, 'b'}, {3, 2, 'w'}, {4, 3, 'w'}}));
    EXPECT_EQ(state.turn(), Turn::white);
    // The leftover movement from new_game is cleared by the turn.
    EXPECT_TRUE(state.movement().empty());
    EXPECT_EQ(state.scores(), (Scores{0, 0}));
    EXPECT_EQ(ai.mode, state.gamemode());
}

// A soldier is worth 1 point and a king 2. With the computer playing black the points go to the
// first field of Scores; with the computer white they go to the second.
TEST_F(TurnDriverTest, CaptureScoresForTheComputerColour) {
    struct Case {
        bool player_white;
        Board board;
        std::string sentence;
        Scores scores;
    };
    const Case cases[] = {
        {true,
         board_with(8, {{2, 3, 'b'}, {3, 4, 'w'}, {7, 0, 'w'}}),
         "Opponent captures soldier at E5 by moving D6 to F4.",
         {1, 0}},
        {true,
         board_with(8, {{2, 3, 'b'}, {3, 4, 'W'}, {7, 0, 'w'}}),
         "Opponent captures king at E5 by moving D6 to F4.",
         {2, 0}},
        {false,
         board_with(8, {{5, 4, 'w'}, {4, 3, 'b'}, {0, 7, 'b'}}),
         "Opponent captures soldier at D4 by moving E3 to C5.",
         {0, 1}},
    };
    for (const Case& c : cases) {
        // The fixture is shared by every case, so the log and the scores are reset each time;
        // otherwise they would build up across cases.
        log.clear();
        new_game("english", c.board, c.player_white);
        state.set_scores({0, 0});
        run();
        EXPECT_EQ(log, (Log{slept(2), c.sentence, "play:capture2.ogg", your_turn}));
        EXPECT_EQ(state.scores(), c.scores) << c.sentence;
        EXPECT_EQ(moves_added(), Sentences{c.sentence});
        EXPECT_EQ(state.lastmove(), Sentences{c.sentence});
    }
}

TEST_F(TurnDriverTest, CaptureChainIsReplayedLegByLeg) {
    new_game("english",
             board_with(8, {{0, 1, 'b'}, {1, 2, 'w'}, {3, 4, 'w'}, {5, 6, 'w'}, {7, 0, 'w'}}),
             true);
    // Each of the three legs gets its own sentence and capture sound, and the score becomes 3.
    run();
    const Sentences sentences{"Opponent captures soldier at C7 by moving B8 to D6.",
                              "Opponent captures soldier at E5 by moving D6 to F4.",
                              "Opponent captures soldier at G3 by moving F4 to H2."};
    EXPECT_EQ(log, (Log{slept(2), sentences[0], "play:capture2.ogg", sentences[1],
                        "play:capture2.ogg", sentences[2], "play:capture2.ogg", your_turn}));
    EXPECT_EQ(moves_added(), sentences);
    EXPECT_EQ(state.lastmove(), sentences);
    EXPECT_EQ(state.scores(), (Scores{3, 0}));
    EXPECT_EQ(state.board(), board_with(8, {{6, 7, 'b'}, {7, 0, 'w'}}));
}

TEST_F(TurnDriverTest, PromotionIsAnnouncedAndFollowedByARandomPause) {
    new_game("english", board_with(8, {{6, 1, 'b'}, {7, 2, 'w'}}), true);
    run();
    const Sentences sentences{"Opponent moves soldier from B2 to A1.", "Opponent promotes at A1."};
    EXPECT_EQ(log,
              (Log{slept(2), sentences[0], "play:tap.ogg", sentences[1], slept(3.25), your_turn}));
    // Exactly one pause is drawn, with bounds 2 to 4 seconds.
    EXPECT_EQ(draws, (std::vector<std::pair<double, double>>{{2.0, 4.0}}));
    EXPECT_EQ(state.lastmove(), sentences);
    EXPECT_EQ(moves_added(), sentences);
    // The man that reached row 7 is now an upper-case 'B', which is a king.
    EXPECT_EQ(state.cell(7, 0), 'B');
}

// Black's only move: crowned on E1 by the first jump, then a flying king's long capture.
Board crowned_mid_chain() {
    return board_with(8, {{5, 2, 'b'}, {6, 3, 'w'}, {5, 6, 'w'}, {7, 0, 'w'}});
}

// In the russian rules the first jump crowns the man on E1. The drawn pause comes between the
// legs, and the chain goes on as a flying king capture to H4.
TEST_F(TurnDriverTest, ManCrownedMidChainGoesOnAsAFlyingKing) {
    new_game("russian", crowned_mid_chain(), true);
    run();
    const Sentences sentences{"Opponent captures soldier at D2 by moving C3 to E1.",
                              "Opponent promotes at E1.",
                              "Opponent captures soldier at G3 by moving E1 to H4."};
    EXPECT_EQ(log, (Log{slept(2), sentences[0], "play:capture2.ogg", sentences[1], slept(3.25),
                        sentences[2], "play:capture2.ogg", your_turn}));
    EXPECT_EQ(state.lastmove(), sentences);
    EXPECT_EQ(state.scores(), (Scores{2, 0}));
    EXPECT_EQ(state.board(), board_with(8, {{4, 7, 'B'}, {7, 0, 'w'}}));
}

// The king lands far past the piece it takes, and the sentence names the square of the taken
// piece, E5.
TEST_F(TurnDriverTest, FlyingKingCaptureFromAfarNamesTheTakenPiece) {
    new_game("international", board_with(10, {{1, 0, 'B'}, {5, 4, 'w'}, {7, 6, 'b'}, {9, 0, 'w'}}),
             true);
    run();
    const std::string sentence = "Opponent captures soldier at E5 by moving A9 to F4.";
    EXPECT_EQ(log, (Log{slept(2), sentence, "play:capture2.ogg", your_turn}));
    EXPECT_EQ(state.board(), board_with(10, {{6, 5, 'B'}, {7, 6, 'b'}, {9, 0, 'w'}}));
}

TEST_F(TurnDriverTest, ComputerWithoutAMoveLosesTheGame) {
    for (bool connected : {true, false}) {
        log.clear();
        new_game("english", board_with(8, {{7, 0, 'w'}}), true);
        // The log shows both sends as failed, and the turn still goes on to leave the board.
        state.set_socket(connected ? std::make_shared<test::RecordingConnection>(log, false)
                                   : nullptr);
        run();
        Log expected{slept(2), "Opponent has no legal moves. You win.", "play:win.ogg"};
        if (connected) {
            expected.push_back("failed:send play|lose.ogg\n");
            expected.push_back(
                "failed:send speak|As you have no more possible moves, you have lost the game!\n");
        }
        expected.push_back("leave_board");
        EXPECT_EQ(log, expected);
        // The game is over, so nobody holds the turn, and lastmove is emptied.
        EXPECT_EQ(state.turn(), Turn::nobody);
        EXPECT_EQ(state.lastmove(), Sentences{});
        EXPECT_TRUE(moves_added().empty());
    }
}

TEST_F(TurnDriverTest, PlayerWithoutAMoveAfterTheComputersLosesTheGame) {
    new_game("english", board_with(8, {{2, 7, 'b'}}), true);
    run();
    EXPECT_EQ(log, (Log{slept(2), "Opponent moves soldier from H6 to G5.", "play:tap.ogg",
                        "You have no more valid moves to play! The game is over.", "play:lose.ogg",
                        "leave_board"}));
    // The turn has already been handed to the player when the player's lack of moves ends the
    // game.
    EXPECT_EQ(state.turn(), Turn::white);
}

TEST_F(TurnDriverTest, GuardsStopTheTurnWithTheComputerHoldingIt) {
    // Another writer empties a square while the turn waits.
    new_game("english", one_simple_move(), true);
    // During the 2-second wait, before any move is made, the source square of black's only move is
    // emptied.
    clock.on_sleep = [&] { state.set_cell(2, 1, '.'); };
    run();
    EXPECT_EQ(log, (Log{slept(2), "AI error. No piece found to move."}));
    EXPECT_EQ(state.turn(), Turn::black);
    // The turn stops before any write it would have made: the leftover movement stays and nothing
    // is added to the move stack.
    EXPECT_EQ(state.movement(), (Movement{{1, 1}}));
    EXPECT_TRUE(moves_added().empty());

    log.clear();
    new_game("russian", crowned_mid_chain(), true);
    clock.on_sleep = [&] {
        // The first wait finds E1 empty, so only the promotion pause removes the newly crowned
        // king. This check makes the guard trip in the middle of the chain.
        if (state.cell(7, 4) == 'B') state.set_cell(7, 4, '.');
    };
    run();
    EXPECT_EQ(log, (Log{slept(2), "Opponent captures soldier at D2 by moving C3 to E1.",
                        "play:capture2.ogg", "Opponent promotes at E1.", slept(3.25),
                        "AI error. Moving piece disappeared."}));
    EXPECT_EQ(state.turn(), Turn::black);
    // The two sentences said before the guard tripped stay in the move stack.
    EXPECT_EQ(moves_added().size(), 2u);
}

TEST_F(TurnDriverTest, ShortSearchIsFollowedByTwoSeconds) {
    const std::pair<double, bool> cases[] = {
        {0.0, true}, {1.0, true}, {2.999, true}, {3.0, false}, {4.0, false}};
    for (auto [search_seconds, waits] : cases) {
        log.clear();
        new_game("english", one_simple_move(), true);
        // Scripts the first two readings of now() so that they differ by the search time.
        clock.search_takes(search_seconds);
        run();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front() == slept(2), waits) << search_seconds;
        // Counting shows the 2-second wait happens at most once, and only at the front of the log.
        EXPECT_EQ(std::count(log.begin(), log.end(), slept(2)), waits ? 1 : 0);
    }
}

TEST_F(TurnDriverTest, FailingSpeechOrSoundDoesNotHoldUpTheGame) {
    new_game("english", one_simple_move(), true);
    // Both the sentence and the move sound fail, yet the move is still played and the turn is
    // handed back.
    voice.failing = {"Opponent moves soldier from B6 to A5.", "tap.ogg"};
    run();
    EXPECT_EQ(log.back(), your_turn);
    EXPECT_EQ(state.turn(), Turn::white);
    EXPECT_EQ(state.cell(3, 0), 'b');
    EXPECT_EQ(moves_added(), Sentences{"Opponent moves soldier from B6 to A5."});
}

TEST_F(TurnDriverTest, StopDuringTheWaitEndsTheTurnAtOnce) {
    new_game("english", one_simple_move(), true);
    clock.on_sleep = [&] { stop.request_stop(); };
    run();
    // The stop arrives during the first wait, so nothing after it runs: the board, the turn and
    // the leftover movement are all untouched.
    EXPECT_EQ(log, Log{slept(2)});
    EXPECT_EQ(state.board(), one_simple_move());
    EXPECT_EQ(state.turn(), Turn::black);
    EXPECT_EQ(state.movement(), (Movement{{1, 1}}));
}

TEST_F(TurnDriverTest, StopDuringASentenceEndsTheTurnAfterIt) {
    new_game("english",
             board_with(8, {{0, 1, 'b'}, {1, 2, 'w'}, {3, 4, 'w'}, {5, 6, 'w'}, {7, 0, 'w'}}),
             true);
    const Board before = state.board();
    voice.on_speak = [&](const std::string&) { stop.request_stop(); };
    run();
    const std::string first = "Opponent captures soldier at C7 by moving B8 to D6.";
    // The move stack and the score are written with the first sentence, before the board changes.
    // A stop during that sentence ends the turn with the board as it was and no sound played.
    EXPECT_EQ(log, (Log{slept(2), first}));
    EXPECT_EQ(moves_added(), Sentences{first});
    EXPECT_EQ(state.scores(), (Scores{1, 0}));
    EXPECT_EQ(state.board(), before);
    EXPECT_EQ(state.turn(), Turn::black);
}

TEST_F(TurnDriverTest, StoppedBeforeItStartsTheTurnDoesNothing) {
    new_game("english", one_simple_move(), true);
    stop.request_stop();
    run();
    // No wait happens either, and lastmove keeps "old", so the stop is checked before anything
    // else is done.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state.lastmove(), Sentences{"old"});
}

}  // namespace
}  // namespace vorlan
