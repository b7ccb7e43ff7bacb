/*
 * Tests the JSON text form of a game-state record: how it is written, whether it reads back equal,
 * and which malformed input is refused. A record is written as a six-element array: turn, board
 * rows, move list, rules object, scores and lastmove. Most tests build a fresh English game and
 * render it through game_state_json and to_json_text, then check the text or compare what
 * read_game_state_record returns. The remaining tests cover read_rules_record on its own, a
 * nesting bound that both readers keep, and snapshot and apply between a GameState and a record.
 */
#include <gtest/gtest.h>

#include "online/game_state_record.hpp"
#include "online/json_text.hpp"
#include "online/rules_record_json.hpp"
#include "tests/online/fakes.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using test::english_rules;
using test::start_board;

// A fresh game: white to move, the 8 by 8 start board and English rules. move_stack, scores and
// lastmove keep their defaults, which the text shows as [], [0, 0] and [0, 0].
GameStateRecord new_english_game() {
    GameStateRecord record;
    record.turn = Turn::white;
    record.board = start_board(8);
    record.gamemode = english_rules();
    return record;
}

std::string text_of(const GameStateRecord& record) { return to_json_text(game_state_json(record)); }

TEST(GameStateRecordText, NewEnglishGameAsTheFriendReceivesIt) {
    std::string text = text_of(new_english_game());
    // White's turn is written as the JSON true, and each board square is written as its own
    // one-character string.
    EXPECT_TRUE(text.starts_with(R"([true, [[".", "b", ".", "b", )")) << text;
    // With lastmove unset, both scores and lastmove are written as [0, 0], so the text ends with
    // two of them.
    EXPECT_TRUE(text.ends_with("[0, 0], [0, 0]]")) << text;
    // The rules object keeps the member order that english_rules() gives it, and it sits between
    // the empty move list and the scores.
    EXPECT_NE(text.find(R"(], [], {"size": 8, "men_move_backward": false, )"
                        R"("men_capture_backward": false, "flying_kings": false, )"
                        R"("max_capture": false, "promotion_ends": true}, [0, 0], )"),
              std::string::npos)
        << text;
}

TEST(GameStateRecordText, ValuesOfAGameUnderWay) {
    GameStateRecord record = new_english_game();
    record.turn = Turn::black;
    record.move_stack = {"soldier moved from C3 to D4", "Opponent \xc3\xa9"};
    record.scores = {3, 12};
    // A lastmove that is set is written as its list of strings instead of [0, 0].
    record.lastmove = std::vector<std::string>{"king captured."};
    std::string text = text_of(record);
    EXPECT_TRUE(text.starts_with("[false, ")) << text;
    EXPECT_TRUE(text.ends_with(R"(["soldier moved from C3 to D4", "Opponent \u00e9"], {"size": 8, )"
                               R"("men_move_backward": false, "men_capture_backward": false, )"
                               R"("flying_kings": false, "max_capture": false, )"
                               R"("promotion_ends": true}, [3, 12], ["king captured."]])"))
        << text;
    // A turn of nobody is written as -1, so the turn field is either a boolean or that number.
    record.turn = Turn::nobody;
    EXPECT_TRUE(text_of(record).starts_with("[-1, ["));
}

TEST(GameStateRecordText, ReadsBackWhatItWrites) {
    GameStateRecord record = new_english_game();
    record.board[3][2] = 'W';
    record.move_stack = {"a", "b"};
    record.scores = {-1, 40};
    // The loop covers nine cases: lastmove absent, present but empty, and holding a non-ASCII
    // string, each crossed with all three turns. The changed square and the negative score check
    // that those values also survive the trip.
    for (LastMove lastmove : {LastMove{}, LastMove{std::vector<std::string>{}},
                              LastMove{std::vector<std::string>{"x \xe2\x82\xac"}}})
        for (Turn turn : {Turn::white, Turn::black, Turn::nobody}) {
            record.lastmove = lastmove;
            record.turn = turn;
            EXPECT_EQ(read_game_state_record(text_of(record)), record);
        }
}

// Whitespace, no spaces after commas, and a rules object with only two members in a different
// order are all accepted. The size fixes the board at 2 by 2, and a lastmove of [0, 0] reads back
// as absent.
TEST(GameStateRecordRead, AcceptsAnyStandardJsonAndKeepsMemberOrder) {
    std::string text =
        " [ true ,\n[[\".\",\"b\"],[\"W\",\".\"]],[],{\"promotion_ends\":false,\"size\":2},"
        "[0,0],[0,0]]\t";
    GameStateRecord record = read_game_state_record(text);
    EXPECT_EQ(record.board, (Board{".b", "W."}));
    ASSERT_EQ(record.gamemode.entries().size(), 2u);
    EXPECT_EQ(record.gamemode.entries()[0].first, "promotion_ends");
    EXPECT_EQ(record.gamemode.entries()[1].second, RuleValue{std::int64_t{2}});
    EXPECT_FALSE(record.lastmove.has_value());
}

// A valid 2 by 2 record with one value replaced.
std::string record_with(int position, const std::string& value) {
    // The baseline values, in record order, are turn, board, moves, rules, scores and lastmove.
    // position chooses which one to replace.
    std::vector<std::string> values = {
        "true", R"([[".", "b"], ["w", "."]])", "[]", R"({"size": 2})", "[0, 0]", "[0, 0]"};
    values[position] = value;
    std::string text = "[";
    // The values are joined with ", ". A replacement that itself contains a comma, such as "[0,
    // 0], 7", therefore adds a seventh element.
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + values[i];
    return text + "]";
}

// According to these cases, the reader requires the following. The turn must be true, false or -1.
// Board rows must be arrays of one-character square strings whose length equals the size. The size
// must be an integer from 1 to 26. Other rule members may only be booleans or integers that fit in
// int64. Scores must be two integers, and lastmove must be [0, 0] or a list of strings.
TEST(GameStateRecordRead, RefusesRecordsOfTheWrongShape) {
    const std::vector<std::string> bad = {
        "",
        "[true",
        "not json",
        "{}",
        "[]",
        R"([true, [], [], {"size": 2}, [0, 0]])",
        record_with(5, "[0, 0], 7"),
        // turn
        record_with(0, "1"),
        record_with(0, "0"),
        record_with(0, "-2"),
        record_with(0, "null"),
        record_with(0, "\"true\""),
        // board
        record_with(1, R"([[".", "b"]])"),
        record_with(1, R"([[".", "b"], ["w"]])"),
        record_with(1, R"([[".", "b"], ["w", ".", "."]])"),
        record_with(1, R"([[".", "b"], ["w", "x"]])"),
        record_with(1, R"([[".", "b"], ["w", ""]])"),
        record_with(1, R"([[".", "b"], ["w", "ww"]])"),
        record_with(1, R"([".b", "w."])"),
        record_with(1, R"([[".", "b"], ["w", 1]])"),
        record_with(1, "{}"),
        // move list
        record_with(2, "[1]"),
        record_with(2, "\"a\""),
        record_with(2, "[[\"a\"]]"),
        // rules record
        record_with(3, "[]"),
        record_with(3, R"({"size": 0})"),
        record_with(3, R"({"size": 27})"),
        record_with(3, R"({"size": 2.0})"),
        record_with(3, R"({"size": true})"),
        record_with(3, R"({"flying_kings": true})"),
        record_with(3, R"({"size": 2, "x": "y"})"),
        record_with(3, R"({"size": 2, "x": null})"),
        record_with(3, R"({"size": 2, "x": 1.5})"),
        record_with(3, R"({"size": 2, "x": 9223372036854775808})"),
        // scores
        record_with(4, "[0]"),
        record_with(4, "[0, 0, 0]"),
        record_with(4, "[0, 1.5]"),
        record_with(4, "[true, 0]"),
        record_with(4, "{}"),
        // lastmove
        record_with(5, "[0]"),
        record_with(5, "[0, 1]"),
        record_with(5, "[0, 0, 0]"),
        record_with(5, "[1, 0]"),
        record_with(5, "[\"a\", 0]"),
        record_with(5, "0"),
        record_with(5, "null"),
        record_with(5, "[false, false]"),
        // text that is not UTF-8
        record_with(2, "[\"\xff\"]"),
    };
    // Every case must fail with BadRecord specifically, not some other exception.
    for (const std::string& text : bad)
        EXPECT_THROW(read_game_state_record(text), BadRecord) << text;
}

TEST(RulesRecordRead, KeepsOrderAndTheKindOfEachValue) {
    // max_capture is given as 0 here, but english_rules() holds it as false. It must stay an
    // integer, so the equality below shows that the reader never turns a number into a boolean.
    RulesRecord rules =
        read_rules_record(R"({"size": 10, "flying_kings": true, "max_capture": 0, "extra": -4})");
    EXPECT_EQ(rules, RulesRecord({{"size", std::int64_t{10}},
                                  {"flying_kings", true},
                                  {"max_capture", std::int64_t{0}},
                                  {"extra", std::int64_t{-4}}}));
    // The writer puts ", " between members and ": " after keys, in insertion order.
    EXPECT_EQ(to_json_text(rules_json(english_rules())),
              R"({"size": 8, "men_move_backward": false, "men_capture_backward": false, )"
              R"("flying_kings": false, "max_capture": false, "promotion_ends": true})");
    // 1 and 26 are the accepted bounds for size; 0 and 27 are refused in the next test.
    EXPECT_EQ(read_rules_record(R"({"size": 1})").required_size(), 1);
    EXPECT_EQ(read_rules_record(R"({"size": 26})").required_size(), 26);
}

TEST(RulesRecordRead, RefusesWhatIsNoRulesRecord) {
    // The size must be an integer from 1 to 26, not a string, float, boolean or out-of-range
    // value. Another member must be a scalar, and unterminated text is refused.
    for (const char* text :
         {"", "8", "[]", "{}", R"({"size": -1})", R"({"size": 0})", R"({"size": 27})",
          R"({"size": 100000000000})", R"({"size": "8"})", R"({"size": 8.0})", R"({"size": false})",
          R"({"size": 8, "flying_kings": "yes"})", R"({"size": 8, "flying_kings": [true]})",
          R"({"size": 8)"})
        EXPECT_THROW(read_rules_record(text), BadRecord) << text;
}

// For example, nested_objects(2) gives {"a": {"a": 1}}.
std::string nested_objects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a": )";
    return text + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

// Nesting is bounded while the text is parsed, so that a deep value followed by another
// member is refused instead of overflowing the stack as it is copied or destroyed.
TEST(RecordRead, RefusesNestingDeeperThanARecord) {
    const std::string deep = nested_objects(100'000);
    const std::string deep_arrays = std::string(100'000, '[') + std::string(100'000, ']');
    // Each text fails in both readers. The deep ones exceed the bound. [[["a"]]] is only three
    // levels deep, but that is one level more than a move list of strings allows.
    for (const std::string& text : {R"({"size": 8, "x": )" + deep + R"(, "y": 1})", deep_arrays,
                                    record_with(3, R"({"size": 2, "x": )" + deep + R"(, "y": 1})"),
                                    record_with(5, deep_arrays), record_with(2, R"([[["a"]]])")}) {
        EXPECT_THROW(read_game_state_record(text), BadRecord);
        EXPECT_THROW(read_rules_record(text), BadRecord);
    }
}

// snapshot throws UnsetField while turn, board, move stack or gamemode is missing. Scores are
// never set here, yet snapshot succeeds once the gamemode is set.
TEST(GameStateSnapshot, RefusesAStateWithoutAGame) {
    GameState state;
    EXPECT_THROW(snapshot(state), UnsetField);
    state.set_turn(Turn::white);
    state.set_board(start_board(8));
    state.set_move_stack({});
    EXPECT_THROW(snapshot(state), UnsetField);  // gamemode is still the placeholder
    state.set_gamemode(english_rules());
    state.set_lastmove(std::vector<std::string>{"x"});
    GameStateRecord record = snapshot(state);
    EXPECT_EQ(record.lastmove, LastMove(std::vector<std::string>{"x"}));
    GameState copy;
    // apply followed by snapshot on a fresh state must give back an equal record.
    apply(copy, record);
    EXPECT_EQ(snapshot(copy), record);
}

}  // namespace
}  // namespace vorlan
