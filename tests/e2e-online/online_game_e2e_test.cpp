#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "online/game_state_record.hpp"
#include "online/online_window.hpp"
#include "tests/e2e-online/player.hpp"
#include "tests/support/server/test_game_server.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

using Lines = std::vector<std::string>;

constexpr int host_client = 1;
constexpr int joiner_client = 2;
constexpr std::string_view status_line_start = "send  status_update|";

// A line that a player sent, with a game-state record summed up by what it says about the
// game, so that the lines of a whole game can be compared at a glance.
std::string summary(const std::string& line) {
    if (line.rfind(status_line_start, 0) != 0) return line;
    const GameStateRecord record = read_game_state_record(line.substr(status_line_start.size()));
    std::ostringstream out;
    out << status_line_start << (record.turn == Turn::white ? "white" : "black") << " to move, "
        << record.move_stack.size() << " moves, scores " << record.scores[0] << "-"
        << record.scores[1] << ", last: "
        << (record.lastmove && !record.lastmove->empty() ? record.lastmove->back() : "none");
    return out.str();
}

class OnlineGameEndToEnd : public ::testing::Test {
  protected:
    // One player's side: what the test expects it to have heard so far.
    struct Side {
        Player player;
        Lines said;

        // Adds `texts` to what this player must have heard, and checks all of it, in order.
        void hears(const Lines& texts, std::chrono::milliseconds timeout = 10s) {
            said.insert(said.end(), texts.begin(), texts.end());
            EXPECT_EQ(player.game().wait_for_spoken(said.size(), timeout), said);
        }
        // Presses keys on the board, each once the game has begun to answer the one before,
        // as a player who listens does: a key cuts off what the game has yet to say.
        void presses(const Lines& keys) {
            for (const std::string& key : keys) {
                const std::size_t before = player.game().spoken().size();
                player.x().keys({key});
                test::eventually([&] { return player.game().spoken().size() > before; });
            }
        }
    };

    // From the main menu to the online menu: the server has the connection and its
    // identifier line, and the menu is up once the receive timer carries out a line.
    void go_online(Side& side, int client) {
        side.player.wait_for_main_window();
        side.player.x().keys({"Down", "Return"});
        ASSERT_EQ(server.take("connect", client).kind, "connect");
        ASSERT_EQ(line_from(client), "vorlan");
        server.inject(client, "speak|Welcome.\r\n");
        side.hears({"Welcome."});
    }

    std::string line_from(int client) {
        std::string line = server.next_line_from(client, 10s);
        sent[client].push_back(summary(line));
        return line;
    }

    // The lines the client sent until its connection ended.
    Lines all_sent(int client) {
        for (;;) {
            const test::ServerEvent event = server.next_event_of(client, 10s);
            if (event.kind == "close") return sent[client];
            sent[client].push_back(summary(event.line));
        }
    }

    test::TestGameServer server;
    std::map<int, Lines> sent;
};

TEST_F(OnlineGameEndToEnd, TwoPlayersMeetPlayChatAndLeave) {
    Side host{Player(server.port()), {}};
    Side joiner{Player(server.port()), {}};

    // The host opens a game and hears its code.
    go_online(host, host_client);
    host.player.x().keys({"Return"});  // New Game.
    ASSERT_EQ(line_from(host_client), "new");
    host.player.x().keys({"c"});
    ASSERT_EQ(line_from(host_client), "code");
    const std::string code_sentence = host.player.game().wait_for_spoken(2).at(1);
    const std::string code = code_sentence.substr(code_sentence.find_first_of("0123456789"), 4);
    host.hears({"Your game code is " + code + "."});

    // The joiner joins with the code.
    go_online(joiner, joiner_client);
    joiner.player.x().keys({"Down", "Return"});  // Join Game.
    joiner.player.wait_for_window("^Please enter the number code of the game you wish to join\\.$");
    joiner.player.x().type(code);
    joiner.player.x().keys({"Return"});
    ASSERT_EQ(line_from(joiner_client), "join " + code);

    // The host picks english and white; both boards are built.
    const std::string variants = host.player.wait_for_new_dialog();
    host.player.x().keys({"Return"});
    host.player.wait_for_new_dialog({variants});
    host.player.x().keys({"Down", "Return"});
    host.player.wait_for_window("^Game info:$");
    host.player.x().keys({"Return"});
    host.hears({"White soldier"});
    joiner.player.wait_for_window("^Game info:$");
    joiner.player.x().keys({"Return"});
    joiner.hears({"Black soldier"});

    // White: C3 to D4.
    host.presses({"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"});
    host.hears({"A2", "White soldier", "B3", "White soldier", "white soldier selected for move.",
                "C4", "D4", "soldier moved from C3 to D4"});
    joiner.hears({"soldier moved from C3 to D4", "It is your turn."});

    // Black: F6 to E5.
    joiner.presses({"Down", "Down", "Left", "Left", "m", "Down", "Left", "m"});
    joiner.hears({"H7", "Black soldier", "G6", "Black soldier", "black soldier selected for move.",
                  "F5", "E5", "soldier moved from F6 to E5"});
    host.hears({"soldier moved from F6 to E5", "It is your turn."});

    // White takes E5, landing on F6.
    host.presses({"m", "Up", "Right", "Up", "Right", "m"});
    host.hears({"white soldier selected for capture.", "D5", "Black soldier", "E6", "F6",
                "white captures soldier at E5 by moving D4 to F6", "soldier captured."});
    joiner.hears({"soldier captured.", "It is your turn."});

    // Black takes back from G7, landing on E5.
    joiner.presses({"Up", "Up", "Right", "Right", "m", "Down", "Down", "Left", "Left", "m"});
    joiner.hears({"E6", "Black soldier", "F7", "Black soldier",
                  "black soldier selected for capture.", "G6", "G5", "F5", "E5",
                  "black captures soldier at F6 by moving G7 to E5", "soldier captured."});
    host.hears({"soldier captured.", "It is your turn."});

    // A chat message.
    host.player.x().keys({"ctrl+c"});
    host.player.wait_for_window("^What would you like to say\\?$");
    host.player.x().type("Good game");
    host.player.x().keys({"Return"});
    host.hears({"Message sent."});
    joiner.hears({"Good game"});

    // The joiner leaves, then the host.
    joiner.player.x().keys({"q"});
    joiner.player.wait_for_window("^Confirmation\\.$");
    joiner.player.x().keys({"Return"});
    host.hears({"Your friend has quit."});
    host.player.x().keys({"q"});
    host.player.wait_for_window("^Confirmation\\.$");
    host.player.x().keys({"Return"});

    EXPECT_EQ(
        all_sent(host_client),
        (Lines{"vorlan", "new", "code",
               "send board|black|{\"size\": 8, \"men_move_backward\": false, "
               "\"men_capture_backward\": false, \"flying_kings\": false, \"max_capture\": "
               "false, \"promotion_ends\": true}",
               "send speak|soldier moved from C3 to D4", "send play|tap.ogg",
               "send  status_update|black to move, 1 moves, scores 0-0, last: soldier "
               "moved from C3 to D4",
               "send speak|soldier captured.",
               "send  status_update|black to move, 4 moves, scores 0-1, last: soldier "
               "captured.",
               "send play|typing.ogg", "send play|chat.ogg", "send speak|Good game", "quit"}));
    EXPECT_EQ(all_sent(joiner_client),
              (Lines{"vorlan", "join " + code, "send speak|soldier moved from F6 to E5",
                     "send play|tap.ogg",
                     "send  status_update|white to move, 2 moves, scores 0-0, last: soldier "
                     "moved from F6 to E5",
                     "send speak|soldier captured.",
                     "send  status_update|white to move, 6 moves, scores 1-1, last: soldier "
                     "captured.",
                     "quit"}));

    // Both are back on the main menu, from which they end the program.
    for (Side* side : {&host, &joiner}) {
        side->player.x().keys({"End", "Return"});
        EXPECT_EQ(side->player.game().wait_for_exit(), 0) << side->player.game().output();
        EXPECT_NE(side->player.game().output().find("status_update|["), std::string::npos)
            << "the received game state is traced";
    }
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and its quarantine of freed blocks are not the game's.
constexpr bool memory_is_the_games = false;
#else
constexpr bool memory_is_the_games = true;
#endif

// The most memory the process has held, by its own accounting, in MiB.
std::size_t peak_memory_mib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string name; status >> name;) {
        std::size_t kb = 0;
        if (name == "VmHWM:" && status >> kb) return kb / 1024;
    }
    return 0;
}

// A server of its own that sends what no good server sends: a small board, a flood of
// message boxes, a line that never ends. The player's pasted line breaks stay in one line.
TEST_F(OnlineGameEndToEnd, AMisbehavingServerNeitherFloodsNorFreezesThePlayer) {
    Side side{Player(server.port()), {}};
    Player& player = side.player;
    go_online(side, 1);

    // A 6 by 6 board: the cursor starts on it, and key c names its square.
    server.inject(1, "board|white|{\"size\": 6}\r\n");
    player.wait_for_window("^Game info:$");
    player.x().keys({"Return"});
    side.hears({"White soldier"});
    player.x().keys({"c"});
    side.hears({"A1"});

    // A chat text pasted with a line break.
    player.x().keys({"ctrl+c"});
    player.wait_for_window("^What would you like to say\\?$");
    player.x().paste("hello\nquit");
    player.x().keys({"Return"});
    side.hears({"Message sent."});

    // Two thousand message boxes at once: a handful of Enters closes what is shown.
    server.repeat(1, "message|Hello.|Note\r\n", 2000);
    EXPECT_NO_THROW(server.take("sent", 1));
    player.wait_for_window("^Note$");
    std::this_thread::sleep_for(1s);  // the boxes that open within it
    const std::size_t shown = player.x().windows_named("^Note$").size();
    const std::size_t most = OnlineWindow::max_message_boxes;
    EXPECT_LE(shown, most);
    for (std::size_t open = shown; open > 0 && open <= most; --open) {
        player.x().keys({"Return"});
        EXPECT_TRUE(
            test::eventually([&] { return player.x().windows_named("^Note$").size() < open; }));
    }
    player.x().keys({"c"});
    side.hears({"A1"});

    // 30 MiB with no line end, then the end of that line and one more.
    server.inject(1, "speak|");
    server.repeat(1, "\xff", 30u << 20);
    EXPECT_NO_THROW(server.take("sent", 1, 200s));
    server.inject(1, "\r\nspeak|Still here.\r\n");
    side.hears({"Still here."}, 60s);
    if (memory_is_the_games) {
        EXPECT_LT(peak_memory_mib(player.game().pid()), 200u);
    }
    player.x().keys({"c"});
    side.hears({"A1"});

    player.x().keys({"q"});
    player.wait_for_window("^Confirmation\\.$");
    player.x().keys({"Return"});
    EXPECT_EQ(all_sent(1), (Lines{"vorlan", "send play|typing.ogg", "send play|chat.ogg",
                                  "send speak|hello quit", "quit"}));
    player.x().keys({"End", "Return"});
    EXPECT_EQ(player.game().wait_for_exit(), 0);
    // The first ticks trace the line as it grows, each at most 1 MiB; then it is dropped.
    const std::string output = player.game().output();
    EXPECT_LT(output.size(), 16u << 20);
    EXPECT_NE(output.find("[a line longer than 1048576 bytes was dropped]"), std::string::npos);
    EXPECT_NE(output.find("\"message\" lines dropped"), std::string::npos);
}

}  // namespace
}  // namespace vorlan::e2e
