/*
 * Checks the exact text of the lines the client writes to the server, and how sending goes through
 * the link held in the game state. A FakeLink records each sent line as "sent:" plus the line, so
 * the tests can read back the trailing LF and the status record. Sending needs a socket set on the
 * state, and the status update also needs every game field set first.
 */
#include "online/client_lines.hpp"

#include <gtest/gtest.h>

#include "tests/online/fakes.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using test::english_rules;

TEST(ClientLines, FormOfEachLine) {
    EXPECT_EQ(join_line("4821"), "join 4821");
    EXPECT_EQ(join_line(""), "join ");
    // Each CR or LF in the code becomes one blank, so "\r\n4821\r" gives three blanks around the
    // digits and no text can start a second line.
    EXPECT_EQ(join_line("48\n21"), "join 48 21");
    EXPECT_EQ(join_line("\r\n4821\r"), "join   4821 ");
    EXPECT_EQ(speak_relay("a|b"), "send speak|a|b");
    EXPECT_EQ(play_relay("tap.ogg"), "send play|tap.ogg");
    const std::string rules =
        R"({"size": 8, "men_move_backward": false, "men_capture_backward": false, )"
        R"("flying_kings": false, "max_capture": false, "promotion_ends": true})";
    // true names black and false names white; the rules follow as JSON with one blank after each
    // comma and colon.
    EXPECT_EQ(board_line(true, english_rules()), "send board|black|" + rules);
    EXPECT_EQ(board_line(false, english_rules()), "send board|white|" + rules);
}

class SendingLines : public testing::Test {
  protected:
    test::Log log;
    std::shared_ptr<test::FakeLink> link = std::make_shared<test::FakeLink>(log);
    GameState state;
};

TEST_F(SendingLines, UpdateStateSendsTheStatusLineWithItsLf) {
    state.set_socket(link);
    // The socket is set but turn, board and the rest are not, so update_state refuses before
    // writing anything.
    EXPECT_THROW(update_state(state), UnsetField);
    state.set_turn(Turn::black);
    state.set_board(test::start_board(8));
    state.set_move_stack({"soldier moved from C3 to D4"});
    state.set_gamemode(english_rules());
    state.set_lastmove(std::vector<std::string>{"soldier moved from C3 to D4"});
    update_state(state);
    ASSERT_EQ(log.size(), 1u);
    // Log entries carry the fake link's "sent:" prefix, which is cut off here.
    const std::string line = log[0].substr(std::string("sent:").size());
    // The prefix is 20 characters: "send", two blanks, "status_update" and the bar.
    EXPECT_EQ(line.substr(0, 20), "send  status_update|");
    EXPECT_TRUE(line.ends_with(R"(, [0, 0], ["soldier moved from C3 to D4"]])"
                               "\n"));
    // The record sits between the 20-character prefix and the final LF (size minus 21), and it
    // must read back as the state it came from.
    EXPECT_EQ(read_game_state_record(line.substr(20, line.size() - 21)), snapshot(state));
}

TEST_F(SendingLines, AFailedWriteIsAnError) {
    EXPECT_THROW(send_client_line(state, "new"), SendFailed);  // no connection yet
    state.set_socket(link);
    send_client_line(state, "new");
    link->refuse_sends = true;
    EXPECT_THROW(send_client_line(state, "code"), SendFailed);
    // Only the first "new" reached the link: the send without a socket and the refused "code" left
    // no entry.
    EXPECT_EQ(log, test::Log{"sent:new\n"});
}

}  // namespace
}  // namespace vorlan
