/*
 * Drives move() one cursor press at a time and checks everything each press causes. Spoken
 * sentences, played sounds, relayed sends and the hand-off to the next player all land in one
 * ordered Log, next to the board, scores, move stack, movement and turn. The tests cover refusals,
 * selection, simple moves, crowning, capture chains and max capture, offline and online, with
 * connections that work or fail. start must run before any press, because it sets the rules, board
 * and turn that move() reads.
 */
#include "rules/move_entry.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "online/state_relay.hpp"
#include "rules/variants.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan {
namespace {

using test::board_with;
using test::Log;
using Moves = std::vector<std::string>;

// Indexes into the variant table given to variant_record. english boards are 8 by 8 and
// international boards 10 by 10, as MaxCaptureSelection picks sizes.
constexpr std::size_t english = 0, international = 1, russian = 4;

// voice, handoff and any connection all append to the same log, so effects() returns one record in
// the order things happened. s is declared before relay, which is built from it and so sees every
// change move() makes.
class MoveEntry : public ::testing::Test {
  protected:
    // Resets what a press reads: the rules, the board, an empty move stack, zero scores, the
    // colour the player plays, and a turn matching that colour, so the player may move at once. It
    // leaves movement, socket, cursor and lastmove as they were.
    void start(std::size_t variant, Board board, bool white = true, Mode mode = Mode::offline) {
        s.set_gamemode(variant_record(variant));
        s.set_board(std::move(board));
        s.set_move_stack({});
        s.set_scores({0, 0});
        s.set_wantturn(white);
        s.set_turn(turn_of(white));
        s.set_mode(mode);
    }
    enum class Link { none, up, failing };
    // Link::up gives a connection whose sends succeed and Link::failing one whose sends fail; the
    // logs show them as relay: and failed: entries. Link::none leaves whatever socket is already
    // set.
    void connect(Link link) {
        if (link != Link::none)
            s.set_socket(std::make_shared<test::RecordingConnection>(log, link == Link::up));
    }
    // A press means setting the cursor, then letting move() act on that square.
    void press(int row, int col) {
        s.set_cursor(row, col);
        move(s, voice, relay, handoff);
    }
    // What the presses since the last call said, played, relayed and handed off.
    Log effects() { return std::exchange(log, {}); }

    Log log;
    test::RecordingVoice<> voice{log};
    test::RecordingHandoff handoff{log};
    GameState s;
    StateRelay relay{s};
};

// Every refusal: it says why, and changes nothing but `movement` where the rules say so.
struct Refusal {
    const char* said;
    std::size_t variant;
    Board board;
    // movement is the selection before the press and after is what it must be afterwards.
    Movement movement;
    Square press;
    Movement after;
    // white is the colour the player plays; turn is whose turn it is when the press happens.
    bool white = true;
    Turn turn = Turn::white;
};

// Every case starts from scores {1, 2}, a lastmove of "before" and an empty move stack, so any
// change a refusal made would show.
TEST_F(MoveEntry, EveryRefusal) {
    // A white man that can take one (A) and one that can take two (B), for max_capture.
    const auto max_position = [](int size) {
        return board_with(size, {{5, 0, 'w'}, {4, 1, 'b'}, {5, 6, 'w'}, {4, 5, 'b'}, {2, 5, 'b'}});
    };
    // The white man already stands on E5 after its first leg, with the black man on F6 still to
    // take.
    const Board chain = board_with(8, {{3, 4, 'w'}, {2, 5, 'b'}});  // after C3xE5
    // Turn refusals: black to move, nobody to move, and a black player pressing while it is
    // white's turn, which keeps the movement. Other cases: pressing an enemy piece to select;
    // pressing a piece that cannot capture while a capture exists elsewhere; a selected square
    // that is now empty; pressing the selected square again, which cancels; pressing a square
    // already in the movement; landing on any piece; a black man selected by a white player;
    // moving two rows or backwards; a simple step when a capture is due; and the chain's start
    // when no capture lands there.
    const Refusal cases[] = {
        {"It is not your turn.",
         english,
         board_with(8, {{5, 2, 'w'}}),
         {},
         {5, 2},
         {},
         true,
         Turn::black},
        {"It is not your turn.",
         english,
         board_with(8, {{5, 2, 'w'}}),
         {},
         {5, 2},
         {},
         true,
         Turn::nobody},
        {"It is not your turn.",
         english,
         board_with(8, {{2, 1, 'b'}}),
         {{2, 1}},
         {3, 2},
         {{2, 1}},
         false,
         Turn::white},
        {"There is no piece here.", english, board_with(8, {{5, 2, 'w'}}), {}, {4, 3}, {}},
        {"This is not your piece.", english, board_with(8, {{3, 2, 'b'}}), {}, {3, 2}, {}},
        {"This is not your piece.",
         english,
         board_with(8, {{5, 2, 'W'}}),
         {},
         {5, 2},
         {},
         false,
         Turn::black},
        {"white soldier selected. A capture is available somewhere, so this piece may not move "
         "unless it can capture.",
         english,
         board_with(8, {{5, 2, 'w'}, {4, 3, 'b'}, {5, 6, 'w'}}),
         {},
         {5, 6},
         {}},
        {"black king selected. A capture is available somewhere, so this piece may not move "
         "unless it can capture.",
         english,
         board_with(8, {{2, 1, 'B'}, {2, 5, 'b'}, {3, 6, 'w'}}),
         {},
         {2, 1},
         {},
         false,
         Turn::black},
        {"white soldier selected. Another piece must capture more pieces.",
         international,
         max_position(10),
         {},
         {5, 0},
         {}},
        {"The selected piece no longer exists. Movement cancelled.",
         english,
         board_with(8, {{5, 6, 'w'}}),
         {{5, 2}},
         {4, 3},
         {}},
        {"Movement cancelled.", english, board_with(8, {{5, 2, 'w'}}), {{5, 2}}, {5, 2}, {}},
        {"This tile is already in the movement stack.",
         english,
         chain,
         {{5, 2}, {3, 4}},
         {3, 4},
         {{5, 2}, {3, 4}}},
        {"This tile is already in the movement stack.",
         english,
         board_with(8, {{1, 6, 'w'}, {0, 5, 'b'}}),
         {{5, 2}, {3, 4}, {1, 6}},
         {3, 4},
         {{5, 2}, {3, 4}, {1, 6}}},
        {"That square is not empty.",
         english,
         board_with(8, {{5, 2, 'w'}, {4, 1, 'w'}}),
         {{5, 2}},
         {4, 1},
         {{5, 2}}},
        {"That square is not empty.", english, chain, {{5, 2}, {3, 4}}, {2, 5}, {{5, 2}, {3, 4}}},
        {"That is not your piece.", english, board_with(8, {{3, 2, 'b'}}), {{3, 2}}, {4, 3}, {}},
        {"That is not a legal move.",
         english,
         board_with(8, {{5, 2, 'w'}}),
         {{5, 2}},
         {3, 2},
         {{5, 2}}},
        {"That is not a legal move.",
         english,
         board_with(8, {{5, 2, 'w'}}),
         {{5, 2}},
         {6, 1},
         {{5, 2}}},
        {"That piece cannot capture there.",
         english,
         board_with(8, {{5, 2, 'w'}, {4, 3, 'b'}}),
         {{5, 2}},
         {4, 1},
         {{5, 2}}},
        // The chain's starting square, after a leg, when no capture lands there.
        {"That piece cannot capture there.",
         english,
         chain,
         {{5, 2}, {3, 4}},
         {5, 2},
         {{5, 2}, {3, 4}}},
    };
    // The fixture's s persists between cases, so start and the setters below rebuild every field a
    // refusal could touch.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.said);
        start(t.variant, t.board, t.white);
        s.set_scores({1, 2});
        s.set_lastmove(LastMove{{"before"}});
        s.set_turn(t.turn);
        s.set_movement(t.movement);
        press(t.press.row, t.press.col);
        // Exactly one entry: the refusal sentence, with no sound, relay or hand-off.
        EXPECT_EQ(effects(), Log{std::string(t.said)});
        EXPECT_EQ(s.movement(), t.after);
        EXPECT_EQ(s.board(), t.board);
        EXPECT_EQ(s.scores(), (Scores{1, 2}));
        EXPECT_TRUE(s.move_stack().empty());
        EXPECT_EQ(s.lastmove(), LastMove{{"before"}});
        EXPECT_EQ(s.turn(), t.turn);
    }
}

// A selection sentence names the colour, the piece kind and whether the piece is to move or to
// capture; the movement becomes only the pressed square and the turn stays.
TEST_F(MoveEntry, Selection) {
    struct Case {
        const char* said;
        Board board;
        bool white;
        Square press;
    };
    // In the third case the black man is behind the white king at D2, and a king may capture
    // backwards, so it is selected for capture.
    const Case cases[] = {
        {"white soldier selected for move.", board_with(8, {{5, 2, 'w'}}), true, {5, 2}},
        {"black king selected for move.", board_with(8, {{2, 1, 'B'}}), false, {2, 1}},
        {"white king selected for capture.",
         board_with(8, {{5, 2, 'W'}, {6, 3, 'b'}}),
         true,
         {5, 2}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.said);
        start(english, t.board, t.white);
        // start does not clear movement, so it is cleared here to keep the last case's selection
        // from turning this press into a landing.
        s.set_movement({});
        press(t.press.row, t.press.col);
        EXPECT_EQ(effects(), Log{std::string(t.said)});
        EXPECT_EQ(s.movement(), Movement{t.press});
        EXPECT_EQ(s.turn(), turn_of(t.white));
    }
}

// Order of effects: selection, the move sentence, the tap sound, then offline the hand-off to the
// computer.
TEST_F(MoveEntry, SimpleMoveWithoutCrowning) {
    start(english, board_with(8, {{5, 2, 'w'}, {0, 1, 'b'}}));
    press(5, 2);
    press(4, 3);
    EXPECT_EQ(effects(), (Log{"white soldier selected for move.", "soldier moved from C3 to D4",
                              "play:tap.ogg", "computer_turn"}));
    EXPECT_EQ(s.board(), board_with(8, {{4, 3, 'w'}, {0, 1, 'b'}}));
    EXPECT_EQ(s.move_stack(), Moves{"soldier moved from C3 to D4"});
    EXPECT_TRUE(s.movement().empty());
    EXPECT_EQ(s.turn(), Turn::black);
    EXPECT_EQ(s.scores(), (Scores{0, 0}));
    EXPECT_FALSE(s.lastmove().has_value());  // offline, no connection: untouched
}

// Black men move down the board, row 2 to row 3 here, and black's move passes the turn to white.
TEST_F(MoveEntry, BlackSimpleMovePassesToWhite) {
    start(english, board_with(8, {{2, 1, 'b'}}), false);
    press(2, 1);
    press(3, 0);
    EXPECT_EQ(effects(), (Log{"black soldier selected for move.", "soldier moved from B6 to A5",
                              "play:tap.ogg", "computer_turn"}));
    EXPECT_EQ(s.turn(), Turn::white);
}

// A simple move that crowns, under every kind of connection: the relays are attempted
// whenever a connection is set, whatever the mode, and only a sent one sets `lastmove`.
TEST_F(MoveEntry, SimpleMoveWithCrowningRelays) {
    // effects is the whole expected log for the press; lastmove is what must be left there
    // afterwards.
    struct Case {
        const char* name;
        Link link;
        Mode mode;
        Log effects;
        LastMove lastmove;
    };
    // C7 to B8 crowns a white man, so the promotion sound and sentence come between the move
    // sentence and the tap sound. With a connection, each sentence and the tap sound are sent
    // right after being said or played; the promotion sound is never sent. Online ends with
    // update_state instead of computer_turn. lastmove keeps the last speak sent, so it stays empty
    // when no send gets through.
    const Case cases[] = {
        {"offline, no connection",
         Link::none,
         Mode::offline,
         {"soldier moved from C7 to B8", "play:promotion.ogg", "Piece promoted at B8",
          "play:tap.ogg", "computer_turn"},
         std::nullopt},
        {"offline with a connection",
         Link::up,
         Mode::offline,
         {"soldier moved from C7 to B8", "relay:send speak|soldier moved from C7 to B8\n",
          "play:promotion.ogg", "Piece promoted at B8", "relay:send speak|Piece promoted at B8\n",
          "play:tap.ogg", "relay:send play|tap.ogg\n", "computer_turn"},
         LastMove{{"Piece promoted at B8"}}},
        {"online",
         Link::up,
         Mode::online,
         {"soldier moved from C7 to B8", "relay:send speak|soldier moved from C7 to B8\n",
          "play:promotion.ogg", "Piece promoted at B8", "relay:send speak|Piece promoted at B8\n",
          "play:tap.ogg", "relay:send play|tap.ogg\n", "update_state"},
         LastMove{{"Piece promoted at B8"}}},
        {"online, every send failing",
         Link::failing,
         Mode::online,
         {"soldier moved from C7 to B8", "failed:send speak|soldier moved from C7 to B8\n",
          "play:promotion.ogg", "Piece promoted at B8", "failed:send speak|Piece promoted at B8\n",
          "play:tap.ogg", "failed:send play|tap.ogg\n", "update_state"},
         std::nullopt},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // start resets neither the socket nor lastmove, and the last iteration may have set both.
        s.set_socket(nullptr);
        s.set_lastmove(std::nullopt);
        start(english, board_with(8, {{1, 2, 'w'}, {7, 0, 'b'}}), true, t.mode);
        s.set_movement({{1, 2}});
        // Connected only after start, so start's setters run before any socket is there.
        connect(t.link);
        press(0, 1);
        EXPECT_EQ(effects(), t.effects);
        EXPECT_EQ(s.lastmove(), t.lastmove);
        // The crowned piece is the king 'W' on B8.
        EXPECT_EQ(s.board(), board_with(8, {{0, 1, 'W'}, {7, 0, 'b'}}));
        EXPECT_EQ(s.move_stack(), (Moves{"soldier moved from C7 to B8", "Piece promoted at B8"}));
        EXPECT_TRUE(s.movement().empty());
        EXPECT_EQ(s.turn(), Turn::black);
    }
}

// Sounds that cannot be played, as with a damaged pack, are passed over: every sentence is
// still said, the pieces move and the turn passes.
TEST_F(MoveEntry, FailingSoundsArePassedOver) {
    // A failing sound still shows as a play attempt in the log; nothing after it is skipped.
    voice.failing = {"promotion.ogg", "tap.ogg", "capture.ogg"};
    start(english, board_with(8, {{1, 2, 'w'}, {7, 0, 'b'}}));
    s.set_movement({{1, 2}});
    press(0, 1);
    EXPECT_EQ(effects(), (Log{"soldier moved from C7 to B8", "play:promotion.ogg",
                              "Piece promoted at B8", "play:tap.ogg", "computer_turn"}));
    EXPECT_EQ(s.board(), board_with(8, {{0, 1, 'W'}, {7, 0, 'b'}}));
    EXPECT_EQ(s.turn(), Turn::black);

    // A second game on the same fixture: start resets the board, stack and scores.
    start(english, board_with(8, {{5, 2, 'w'}, {4, 3, 'b'}, {2, 5, 'b'}, {0, 1, 'b'}}));
    s.set_movement({{5, 2}});
    press(3, 4);
    press(1, 6);
    // After the first leg the capture sound comes before the continue sentence. After the last
    // leg, "soldier captured." is said before the sound, then the hand-off follows.
    EXPECT_EQ(effects(), (Log{"white captures soldier at D4 by moving C3 to E5", "play:capture.ogg",
                              "white captured. Continue capturing with the same soldier.",
                              "white captures soldier at F6 by moving E5 to G7",
                              "soldier captured.", "play:capture.ogg", "computer_turn"}));
    EXPECT_EQ(s.board(), board_with(8, {{1, 6, 'w'}, {0, 1, 'b'}}));
    EXPECT_EQ(s.turn(), Turn::black);
}

// With only one sentence sent, lastmove holds the move sentence itself.
TEST_F(MoveEntry, OnlineSimpleMoveLeavesItsSentenceInLastMove) {
    start(english, board_with(8, {{5, 2, 'w'}}), true, Mode::online);
    s.set_movement({{5, 2}});
    connect(Link::up);
    press(4, 1);
    EXPECT_EQ(effects(),
              (Log{"soldier moved from C3 to B4", "relay:send speak|soldier moved from C3 to B4\n",
                   "play:tap.ogg", "relay:send play|tap.ogg\n", "update_state"}));
    EXPECT_EQ(s.lastmove(), LastMove{{"soldier moved from C3 to B4"}});
}

// A two-leg chain by a white man, without and with an online connection.
TEST_F(MoveEntry, TwoLegChain) {
    // The socket and lastmove are cleared each round, because start leaves them and the online
    // round sets both.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline, no connection");
        s.set_socket(nullptr);
        s.set_lastmove(std::nullopt);
        start(english, board_with(8, {{5, 2, 'w'}, {4, 3, 'b'}, {2, 5, 'b'}, {0, 1, 'b'}}), true,
              online ? Mode::online : Mode::offline);
        connect(online ? Link::up : Link::none);
        press(5, 2);
        press(3, 4);
        // The first leg keeps the turn and the movement; its own sentence is not relayed.
        Log first = {"white soldier selected for capture.",
                     "white captures soldier at D4 by moving C3 to E5", "play:capture.ogg",
                     "white captured. Continue capturing with the same soldier."};
        // Online, the first leg relays the sound capture2.ogg between the capture sound and the
        // continue sentence.
        if (online) first.insert(first.begin() + 3, "relay:send play|capture2.ogg\n");
        EXPECT_EQ(effects(), first);
        EXPECT_EQ(s.movement(), (Movement{{5, 2}, {3, 4}}));
        EXPECT_EQ(s.turn(), Turn::white);
        // A white capture scores at index 1: one man taken gives {0, 1}.
        EXPECT_EQ(s.scores(), (Scores{0, 1}));
        EXPECT_EQ(s.board(), board_with(8, {{3, 4, 'w'}, {2, 5, 'b'}, {0, 1, 'b'}}));

        press(1, 6);
        Log second = {"white captures soldier at F6 by moving E5 to G7", "soldier captured.",
                      "play:capture.ogg", online ? "update_state" : "computer_turn"};
        // On the last leg "soldier captured." is sent before it is said.
        if (online) second.insert(second.begin() + 1, "relay:send speak|soldier captured.\n");
        EXPECT_EQ(effects(), second);
        // The stack holds one sentence per leg and then the closing "soldier captured.".
        EXPECT_EQ(s.move_stack(),
                  (Moves{"white captures soldier at D4 by moving C3 to E5",
                         "white captures soldier at F6 by moving E5 to G7", "soldier captured."}));
        EXPECT_EQ(s.lastmove(), online ? LastMove{{"soldier captured."}} : std::nullopt);
        EXPECT_EQ(s.scores(), (Scores{0, 2}));
        EXPECT_EQ(s.board(), board_with(8, {{1, 6, 'w'}, {0, 1, 'b'}}));
        EXPECT_TRUE(s.movement().empty());
        EXPECT_EQ(s.turn(), Turn::black);
    }
}

TEST_F(MoveEntry, KingCaptured) {
    struct Case {
        bool white;
        Board board;
        Square from, to;
        Log effects;
        Scores scores;
    };
    // A king taken is worth 2: white scores {0, 2} at index 1, and black scores {2, 0} at index 0.
    const Case cases[] = {
        {true,
         board_with(8, {{5, 2, 'w'}, {4, 3, 'B'}}),
         {5, 2},
         {3, 4},
         {"white captures king at D4 by moving C3 to E5", "king captured.", "play:capture.ogg",
          "computer_turn"},
         {0, 2}},
        {false,
         board_with(8, {{2, 1, 'b'}, {3, 2, 'W'}}),
         {2, 1},
         {4, 3},
         {"black captures king at C5 by moving B6 to D4", "king captured.", "play:capture.ogg",
          "computer_turn"},
         {2, 0}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.white ? "white" : "black");
        start(english, t.board, t.white);
        s.set_movement({t.from});
        press(t.to.row, t.to.col);
        EXPECT_EQ(effects(), t.effects);
        EXPECT_EQ(s.scores(), t.scores);
        EXPECT_EQ(s.move_stack().back(), "king captured.");
        EXPECT_EQ(s.turn(), turn_of(!t.white));
    }
}

// A white man crowned by its first leg with a second capture open to the new king.
Board crowning_chain() { return board_with(8, {{2, 1, 'w'}, {1, 2, 'b'}, {1, 4, 'b'}}); }

// Under english rules, reaching the last row ends the turn even though the new king could still
// take E7. No "Piece promoted" sentence is said or stacked, and the promotion sound replaces the
// capture sound.
TEST_F(MoveEntry, PromotionEndsTheChain) {
    start(english, crowning_chain());
    s.set_movement({{2, 1}});
    press(0, 3);
    EXPECT_EQ(effects(), (Log{"white captures soldier at C7 by moving B6 to D8",
                              "soldier captured.", "play:promotion.ogg", "computer_turn"}));
    EXPECT_EQ(s.move_stack(),
              (Moves{"white captures soldier at C7 by moving B6 to D8", "soldier captured."}));
    EXPECT_EQ(s.board(), board_with(8, {{0, 3, 'W'}, {1, 4, 'b'}}));
    EXPECT_TRUE(s.movement().empty());
    EXPECT_EQ(s.turn(), Turn::black);
}

// Under russian rules, crowning mid-chain keeps the chain going: the movement keeps start and
// landing, the turn stays white, and nothing is relayed, so lastmove stays empty.
TEST_F(MoveEntry, PromotionGoesOnCapturingAsAFlyingKing) {
    start(russian, crowning_chain(), true, Mode::online);
    connect(Link::up);
    s.set_movement({{2, 1}});
    press(0, 3);
    EXPECT_EQ(effects(),
              (Log{"white captures soldier at C7 by moving B6 to D8", "play:promotion.ogg",
                   "white piece promoted to king. Continue capturing with this "
                   "king."}));
    EXPECT_EQ(s.movement(), (Movement{{2, 1}, {0, 3}}));
    EXPECT_EQ(s.turn(), Turn::white);
    EXPECT_FALSE(s.lastmove().has_value());

    // The flying king goes from D8 over E7 to G5.
    press(3, 6);  // a long landing, two squares past the jumped man
    EXPECT_EQ(effects(), (Log{"white captures soldier at E7 by moving D8 to G5",
                              "relay:send speak|soldier captured.\n", "soldier captured.",
                              "play:capture.ogg", "update_state"}));
    // The promotion is stacked as "Piece promoted to king." though it was not said as such in the
    // log.
    EXPECT_EQ(s.move_stack(),
              (Moves{"white captures soldier at C7 by moving B6 to D8", "Piece promoted to king.",
                     "white captures soldier at E7 by moving D8 to G5", "soldier captured."}));
    EXPECT_EQ(s.board(), board_with(8, {{3, 6, 'W'}}));
    EXPECT_EQ(s.scores(), (Scores{0, 2}));
    EXPECT_EQ(s.turn(), Turn::black);
}

// Man A can take one piece, man B two: with max_capture A may not be selected.
TEST_F(MoveEntry, MaxCaptureSelection) {
    // Runs every variant, 10 by 10 only for international, and reads max_capture from each record
    // instead of listing variants by hand.
    for (std::size_t v = 0; v < variant_count; ++v) {
        SCOPED_TRACE(variant_names[v]);
        const int size = v == international ? 10 : 8;
        const bool max_capture = variant_record(v).get_flag("max_capture", false);
        start(v,
              board_with(size, {{5, 0, 'w'}, {4, 1, 'b'}, {5, 6, 'w'}, {4, 5, 'b'}, {2, 5, 'b'}}));
        s.set_movement({});
        press(5, 0);
        if (max_capture) {
            EXPECT_EQ(effects(),
                      Log{"white soldier selected. Another piece must capture more pieces."});
            EXPECT_TRUE(s.movement().empty());
        } else {
            EXPECT_EQ(effects(), Log{"white soldier selected for capture."});
            EXPECT_EQ(s.movement(), (Movement{{5, 0}}));
            // Cleared so the next press selects B afresh instead of being read as a landing for A.
            s.set_movement({});
        }
        press(5, 6);
        EXPECT_EQ(effects(), Log{"white soldier selected for capture."});
        EXPECT_EQ(s.movement(), (Movement{{5, 6}}));
    }
}

// After legs, the chain's starting square is like any other empty square: a capture may
// land on it.
TEST_F(MoveEntry, ChainMayEndOnItsStartingSquare) {
    // The king on C3 takes D4 to E5, D6 to C7, B6 to A5, then B4 back to C3, its own starting
    // square.
    start(english,
          board_with(8, {{5, 2, 'W'}, {4, 3, 'b'}, {2, 3, 'b'}, {2, 1, 'b'}, {4, 1, 'b'}}));
    press(5, 2);
    press(3, 4);
    press(1, 2);
    press(3, 0);
    EXPECT_EQ(s.movement(), (Movement{{5, 2}, {3, 4}, {1, 2}, {3, 0}}));
    // Drops the log of the first three legs so only the last press is checked.
    effects();
    press(5, 2);
    EXPECT_EQ(effects(), (Log{"white captures soldier at B4 by moving A5 to C3",
                              "soldier captured.", "play:capture.ogg", "computer_turn"}));
    EXPECT_EQ(s.board(), board_with(8, {{5, 2, 'W'}}));
    EXPECT_EQ(s.scores(), (Scores{0, 4}));
    EXPECT_TRUE(s.movement().empty());
}

// King B2 among black men on C3, E5, G5, G3 and E3: every capture is a ring that lands on
// D4 twice. C7 stands aside.
TEST_F(MoveEntry, ChainMayLandAgainWhereItLandedBefore) {
    // Coordinates as in the comment above: W on B2 (6, 1), black men on C3, E5, G5, G3 and E3, and
    // C7 (1, 2).
    start(english, board_with(8, {{6, 1, 'W'},
                                  {5, 2, 'b'},
                                  {3, 4, 'b'},
                                  {3, 6, 'b'},
                                  {5, 6, 'b'},
                                  {5, 4, 'b'},
                                  {1, 2, 'b'}}));
    press(6, 1);
    press(4, 3);  // D4
    press(2, 5);  // F6
    effects();
    // From F6 no capture lands on D4: the earlier landing square is refused, as is the
    // square where the king stands.
    for (const Square refused : {Square{4, 3}, Square{2, 5}}) {
        press(refused.row, refused.col);
        EXPECT_EQ(effects(), Log{"This tile is already in the movement stack."});
    }
    // F6 over G5 to H4, then over G3 to F2.
    press(4, 7);  // H4
    press(6, 5);  // F2
    EXPECT_EQ(s.movement(), (Movement{{6, 1}, {4, 3}, {2, 5}, {4, 7}, {6, 5}}));
    effects();
    press(4, 3);  // D4 again, over E3
    EXPECT_EQ(effects(), (Log{"white captures soldier at E3 by moving F2 to D4",
                              "soldier captured.", "play:capture.ogg", "computer_turn"}));
    EXPECT_EQ(s.board(), board_with(8, {{4, 3, 'W'}, {1, 2, 'b'}}));
    // Five men taken give {0, 5}, with C7 left standing.
    EXPECT_EQ(s.scores(), (Scores{0, 5}));
    // Five capture sentences and the closing "soldier captured.".
    EXPECT_EQ(s.move_stack().size(), 6u);
    EXPECT_TRUE(s.movement().empty());
    EXPECT_EQ(s.turn(), Turn::black);
}

}  // namespace
}  // namespace vorlan
