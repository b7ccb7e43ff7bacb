/*
 * Plays online games through the real frame against the test server, with a Friend as the other
 * client. The tests cover hosting, joining, moves, chat, the friend quitting, the server ending a
 * game or dropping the connection, and quitting a waiting screen. Each step presses keys and
 * scripts the dialog answers before the dialog opens. It then checks three things: what the game
 * spoke and played, what reached the friend, and what the server received from the game. Client
 * numbers follow connection order: when the friend connects first, the game is client 2.
 */
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "online/client_lines.hpp"
#include "online/game_state_record.hpp"
#include "rules/variants.hpp"
#include "tests/ui/online_fixture.hpp"

namespace vorlan::test {
namespace {

using Lines = std::vector<std::string>;

// This is the waiting field's whole text, compared with focused_text.
constexpr const char* host_waiting_text =
    "We are waiting for a friend! Press c to hear your code, or press q to quit, otherwise, "
    "just hold until your friend arrives.";
constexpr const char* joiner_waiting_text =
    "We are waiting for your friend to choose a mode and begin the game.";
constexpr std::string_view status_prefix = "status_update|";

// The code in the server's "Your game code is 1234." line.
std::string code_in(const std::string& sentence) {
    // The code runs from the first digit up to the next period. For "Your game code is 1234." the
    // start is 18, the period is at 22, and the result is "1234".
    const std::size_t start = sentence.find_first_of("0123456789");
    return sentence.substr(start, sentence.find('.', start) - start);
}

GameStateRecord record_in(const std::string& status_line) {
    // A line without the prefix fails the check, but its remainder is still parsed.
    EXPECT_EQ(status_line.substr(0, status_prefix.size()), status_prefix);
    return read_game_state_record(std::string_view(status_line).substr(status_prefix.size()));
}

// The friend's simple move on the record it was sent, as the friend's own client would
// relay it and hand the turn back.
void friend_moves(Friend& other, GameStateRecord record, Square from, Square to,
                  const std::string& sentence) {
    // A simple move lands on an empty square, so swapping leaves the start square empty.
    std::swap(record.board[from.row][from.col], record.board[to.row][to.col]);
    record.turn = record.turn == Turn::white ? Turn::black : Turn::white;
    record.move_stack.push_back(sentence);
    record.lastmove = std::vector<std::string>{sentence};
    // This is the order in which simple_move expects the game to send: speech, then sound, then
    // state.
    other.send(speak_relay(sentence));
    other.send(play_relay("tap.ogg"));
    other.send(status_update_line(record));
}

class OnlineGame : public OnlineTest {
  protected:
    // The player's simple move from `from` to `to`: what the player hears, then what
    // reaches the friend: the sentence, the tap and the game state as it now stands.
    GameStateRecord simple_move(Friend& other, Square from, Square to, const std::string& selected,
                                const std::string& sentence) {
        put_cursor(from);
        EXPECT_EQ(hear('m'), Lines{selected});
        put_cursor(to);
        EXPECT_EQ(hear('m', 0, 2), (Lines{sentence, "play:tap.ogg"}));
        EXPECT_EQ(other.next_line(), "speak|" + sentence);
        EXPECT_EQ(other.next_line(), "play|tap.ogg");
        GameStateRecord record = record_in(other.next_line());
        // The friend gets the game's whole state as it stands after the move.
        EXPECT_EQ(record, snapshot(state));
        EXPECT_EQ(record.lastmove, std::vector<std::string>{sentence});
        return record;
    }
};

TEST_F(OnlineGame, TheHostMeetsAFriendPlaysChatsAndLeaves) {
    open_online_menu();
    choose(0);  // New Game.
    // The game's first line to the server is its identifier, then its request.
    EXPECT_EQ(line_from(1), "vorlan");
    EXPECT_EQ(line_from(1), "new");
    ASSERT_TRUE(pump_until([&] { return focused_name() == "Please Wait."; }));
    EXPECT_EQ(focused_text(), host_waiting_text);

    press('c');
    EXPECT_EQ(line_from(1), "code");
    // The server answers "code" with a sentence that the game speaks, and the code is taken from
    // that sentence.
    const std::string code = code_in(wait_heard(1).at(0));

    // The friend joins; the host picks english and white.
    dialogs.then_keys({{WXK_RETURN}}).then_keys({{WXK_DOWN}, {WXK_RETURN}}).then_close(wxID_OK);
    // The friend is the server's second client.
    Friend other(server.port());
    other.send("join " + code);
    EXPECT_EQ(other.next_line(),
              "board|black|{\"size\": 8, \"men_move_backward\": false, \"men_capture_backward\": "
              "false, \"flying_kings\": false, \"max_capture\": false, \"promotion_ends\": true}");
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && frame->board_grid(); }));
    EXPECT_EQ(dialogs.messages(), Lines{"Game info:|You are white. Your move."});
    EXPECT_EQ(state.onlineturn(), true);

    // The host's move reaches the friend with its speech, sound and the game state.
    const GameStateRecord sent = simple_move(
        other, {5, 2}, {4, 3}, "white soldier selected for move.", "soldier moved from C3 to D4");
    // The game asks the server to relay each line by prefixing it with "send ". The 17 characters
    // cover "send board|black|", the board that the friend received.
    EXPECT_EQ(line_from(1).substr(0, 17), "send board|black|");
    EXPECT_EQ(line_from(1), "send speak|soldier moved from C3 to D4");
    EXPECT_EQ(line_from(1), "send play|tap.ogg");
    // The 20 characters include two spaces after "send".
    EXPECT_EQ(line_from(1).substr(0, 20), "send  status_update|");

    // The friend's reply.
    voice.clear();
    friend_moves(other, sent, {2, 5}, {3, 4}, "soldier moved from F6 to E5");
    EXPECT_EQ(wait_heard(3),
              (Lines{"soldier moved from F6 to E5", "play:tap.ogg", "It is your turn."}));
    // The friend's black soldier now stands on row 3, column 4 of the game's own board.
    EXPECT_EQ(state.cell(3, 4), 'b');
    EXPECT_TRUE(state.is_players_turn());

    // Chat.
    voice.clear();
    // The answer is scripted before Ctrl+C, which opens the chat prompt.
    dialogs.then(prompt_answer("What would you like to say?", "Good luck!"));
    press('c', wxMOD_CONTROL);
    EXPECT_EQ(other.next_line(), "play|typing.ogg");
    EXPECT_EQ(other.next_line(), "play|chat.ogg");
    EXPECT_EQ(other.next_line(), "speak|Good luck!");
    EXPECT_EQ(wait_heard(1), Lines{"Message sent."});
    for (const char* line : {"send play|typing.ogg", "send play|chat.ogg", "send speak|Good luck!"})
        EXPECT_EQ(line_from(1), line);

    // The friend leaves; the host stays on the board until it leaves too.
    voice.clear();
    other.send("quit");
    EXPECT_EQ(other.next_line(), "mainmenu");
    EXPECT_EQ(wait_heard(2), (Lines{"Your friend has quit.", "play:leave.ogg"}));
    EXPECT_NE(frame->board_grid(), nullptr);

    // The quit question is answered Yes. After "quit", the server closes client 1's connection and
    // the game goes back to the main menu.
    dialogs.then_close(wxID_YES);
    press('q');
    EXPECT_EQ(line_from(1), "quit");
    EXPECT_TRUE(pump_until([&] { return server.try_take("close", 1).has_value(); }))
        << "the server's mainmenu closes the connection";
    EXPECT_TRUE(pump_until([&] { return main_menu_focused(); }));
}

TEST_F(OnlineGame, TheJoinerPlaysOnTheHostsBoard) {
    // The friend connects before the game, so the game is client 2 here.
    Friend host(server.port());
    host.send("new");
    host.send("code");
    const std::string code = code_in(host.next_line());

    open_online_menu();
    // The prompt opens when Join Game is chosen, so its answer has to be scripted before
    // choose(1).
    dialogs.then(prompt_answer("Please enter the number code of the game you wish to join.", code));
    choose(1);  // Join Game.
    EXPECT_EQ(line_from(2), "vorlan");
    EXPECT_EQ(line_from(2), "join " + code);
    EXPECT_EQ(host.next_line(), "joined");
    ASSERT_TRUE(pump_until([&] { return focused_name() == "Please Wait."; }));
    EXPECT_EQ(focused_text(), joiner_waiting_text);

    press('c');  // the joiner's screen has the key too
    EXPECT_EQ(line_from(2), "code");
    EXPECT_EQ(wait_heard(1), Lines{"Your game code is " + code + "."});

    // The host plays white.
    dialogs.then_close(wxID_OK);
    host.send(board_line(true, variant_record(0)));
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && frame->board_grid(); }));
    EXPECT_EQ(dialogs.messages(), Lines{"Game info:|You are black. White moves first."});
    EXPECT_EQ(state.wantturn(), false);
    EXPECT_EQ(cursor(), (Square{0, 7}));

    voice.clear();
    // The friend plays white's first move on the game's own state.
    friend_moves(host, snapshot(state), {5, 2}, {4, 3}, "soldier moved from C3 to D4");
    EXPECT_EQ(wait_heard(3),
              (Lines{"soldier moved from C3 to D4", "play:tap.ogg", "It is your turn."}));

    const GameStateRecord sent = simple_move(
        host, {2, 5}, {3, 4}, "black soldier selected for move.", "soldier moved from F6 to E5");
    // After the player's black move, the turn is handed back to white.
    EXPECT_EQ(sent.turn, Turn::white);
}

TEST_F(OnlineGame, TheServerMayEndTheGameWhileItsStartIsShown) {
    go_online();
    dialogs.then([&](wxDialog* start_message) {
        // CallAfter runs once the start message is shown. The server ends the game while the
        // message is still open, and Return then closes it on the main menu.
        start_message->CallAfter([&, start_message] {
            server.inject(1, "mainmenu\r\n");
            EXPECT_TRUE(pump_until([&] { return frame->menu_list() != nullptr; }));
            press(WXK_RETURN);
        });
        // wxID_NONE leaves the dialog shown, for the deferred call to close.
        return wxID_NONE;
    });
    server.inject(1, english_board_line());
    ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    EXPECT_TRUE(pump_until([&] { return main_menu_focused(); }));
    pump_for(300ms);
    // No speech follows, so the ended game was never announced.
    EXPECT_TRUE(voice.heard().empty());
}

// The server closes the connection in the middle of a game, and is still there: that is a
// loss too. The player is told, goes to the main menu and can connect again.
TEST_F(OnlineGame, TheServerClosingTheConnectionIsALoss) {
    go_online();
    receive_board(english_board_line());
    EXPECT_EQ(wait_heard(1), Lines{"White soldier"});
    dialogs.then_close(wxID_OK);
    // The server's side of client 1 closes while the server keeps running.
    server.drop(1);
    ASSERT_TRUE(pump_until([&] { return server.try_take("close", 1).has_value(); }));
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && main_menu_focused(); }));
    EXPECT_EQ(dialogs.messages(), (Lines{"Game info:|You are white. Your move.",
                                         "Error!|The connection to the game server was lost."}));
    // The reconnection is a new client, client 2.
    open_online_menu();
    EXPECT_EQ(line_from(2), "vorlan");
}

TEST_F(OnlineGame, QuittingAWaitingScreenWaitsForTheServer) {
    open_online_menu();
    choose(0);
    ASSERT_TRUE(pump_until([&] { return focused_name() == "Please Wait."; }));
    // The first quit is answered No and the second Yes.
    dialogs.then_close(wxID_NO).then_close(wxID_YES);
    press('q');
    // After the first box, the waiting screen's notice field must still be there.
    ASSERT_TRUE(pump_until([&] { return dialogs.messages().size() == 1; }));
    pump_for(300ms);
    EXPECT_NE(frame->notice_field(), nullptr);
    press('q');
    EXPECT_EQ(line_from(1), "vorlan");
    EXPECT_EQ(line_from(1), "new");
    // The No answer wrote nothing, so "quit" follows "new" directly.
    EXPECT_EQ(line_from(1), "quit") << "No wrote nothing";
    EXPECT_EQ(dialogs.messages(), (Lines{"Confirmation.|Are you sure you wish to quit?",
                                         "Confirmation.|Are you sure you wish to quit?"}));
    EXPECT_TRUE(pump_until([&] { return main_menu_focused(); }));
    EXPECT_TRUE(pump_until([&] { return server.try_take("close", 1).has_value(); }));
}

}  // namespace
}  // namespace vorlan::test
