#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "online/online_window.hpp"
#include "tests/e2e-online/player.hpp"
#include "tests/e2e/game_steps.hpp"
#include "tests/support/common/locales.hpp"
#include "tests/support/server/test_game_server.hpp"
#include "tests/support/server/vorlan_server.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

using Lines = std::vector<std::string>;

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
    // From the main menu to the online menu, once the server's greeting has been heard.
    void goes_online(const std::string& greeting = "Connected to the game server.") {
        player.wait_for_main_window();
        player.x().keys({"Down", "Return"});
        hears({greeting});
    }
    // Ends the program from the main menu that the server's "mainmenu" brings back. The frame
    // stays over every screen, so the menu is known by the line in the game's trace; keys
    // that come before it would go to the board.
    void exits_from_main_menu() {
        player.wait_for_main_window();
        EXPECT_TRUE(test::eventually(
            [&] { return player.game().output().find("mainmenu") != std::string::npos; }));
        notice_new_window();
        player.x().keys({"End", "Return"});
    }
    // From the main menu into the game of `code`, in English.
    void joins(const std::string& code) {
        goes_online();
        player.x().keys({"Down", "Return"});  // Join Game.
        player.wait_for_window("^Please enter the number code of the game you wish to join\\.$");
        player.x().type(code);
        player.x().keys({"Return"});
    }
    // Leaves the board with q, confirmed.
    void quits() {
        player.x().keys({"q"});
        player.wait_for_window("^Confirmation\\.$");
        player.x().keys({"Return"});
    }
};

// The two players meet through the real game server.
class OnlineGameEndToEnd : public ::testing::Test {
  protected:
    test::VorlanServer server;
};

// The lines of the server's log that name `events`, in their order; each event is the text
// after a peer.
Lines logged(const std::string& log, const Lines& events) {
    Lines found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const std::string event = line.substr(line.find(' ') + 1);
        if (std::find(events.begin(), events.end(), event) != events.end()) found.push_back(event);
    }
    return found;
}

TEST_F(OnlineGameEndToEnd, TwoPlayersMeetPlayChatAndLeave) {
    Side host{Player(server.port()), {}};
    Side joiner{Player(server.port()), {}};

    // The host opens a game and hears its code, and again on key c.
    host.goes_online();
    host.player.x().keys({"Return"});  // New Game.
    const std::string code_sentence = host.player.game().wait_for_spoken(2).at(1);
    const std::string code = code_sentence.substr(code_sentence.find_first_of("0123456789"), 6);
    host.hears({"Your game code is " + code + "."});
    host.player.x().keys({"c"});
    host.hears({"Your game code is " + code + "."});

    // The joiner joins with the code.
    joiner.joins(code);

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

    // The game-state lines carried the scores both ways.
    for (Side* side : {&host, &joiner}) {
        side->presses({"d"});
        side->hears({"White: 1 points, Black: 1 points."});
    }

    // A chat message.
    host.player.x().keys({"ctrl+c"});
    host.player.wait_for_window("^What would you like to say\\?$");
    host.player.x().type("Good game");
    host.player.x().keys({"Return"});
    host.hears({"Message sent."});
    joiner.hears({"Good game"});

    // The joiner leaves, then the host; the server sends each back to the main menu, from
    // which they end the program.
    joiner.quits();
    host.hears({"Your friend has quit."});
    host.quits();
    for (Side* side : {&host, &joiner}) {
        side->exits_from_main_menu();
        EXPECT_EQ(side->player.game().wait_for_exit(), 0) << side->player.game().output();
        EXPECT_NE(side->player.game().output().find("status_update|["), std::string::npos)
            << "the received game state is traced";
    }

    // The server saw the game through, and logged none of what was said.
    EXPECT_TRUE(test::eventually(
        [&] { return logged(server.log(), {"drop: closed by the client"}).size() == 2; }));
    const std::string log = server.log();
    EXPECT_EQ(logged(log, {"new game 1", "join game 1", "quit game 1", "quit"}),
              (Lines{"new game 1", "join game 1", "quit game 1", "quit"}))
        << log;
    EXPECT_EQ(log.find("Good game"), std::string::npos) << log;
    EXPECT_EQ(log.find("soldier"), std::string::npos) << log;
}

// A Russian host and an English friend: each hears the server, the moves, the turn and the
// quit in their own language, while every line between them stays English.
TEST_F(OnlineGameEndToEnd, EachPlayerHearsTheirOwnLanguage) {
    Side host{Player(server.port(), test::locale_environment("ru_RU.UTF-8")), {}};
    Side joiner{Player(server.port()), {}};

    host.goes_online("Подключено к игровому серверу.");
    host.player.x().keys({"Return"});  // New Game.
    const std::string code_sentence = host.player.game().wait_for_spoken(2).at(1);
    const std::string code = code_sentence.substr(code_sentence.find_first_of("0123456789"), 6);
    host.hears({"Код вашей партии: " + code + "."});

    joiner.joins(code);

    // The host's dialogs have Russian titles: each is known as the game's new window.
    const std::string variants = host.player.wait_for_new_dialog();
    host.player.x().keys({"Return"});
    const std::string colours = host.player.wait_for_new_dialog({variants});
    host.player.x().keys({"Down", "Return"});
    host.player.wait_for_new_dialog({variants, colours});
    host.player.x().keys({"Return"});
    host.hears({"Белая шашка"});
    joiner.player.wait_for_window("^Game info:$");
    joiner.player.x().keys({"Return"});
    joiner.hears({"Black soldier"});

    host.presses({"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"});
    host.hears({"A2", "Белая шашка", "B3", "Белая шашка", "Белая шашка выбрана для хода.", "C4",
                "D4", "Шашка пошла с C3 на D4"});
    joiner.hears({"soldier moved from C3 to D4", "It is your turn."});

    joiner.presses({"Down", "Down", "Left", "Left", "m", "Down", "Left", "m"});
    joiner.hears({"H7", "Black soldier", "G6", "Black soldier", "black soldier selected for move.",
                  "F5", "E5", "soldier moved from F6 to E5"});
    host.hears({"Шашка пошла с F6 на E5", "Ваш ход."});

    joiner.quits();
    host.hears({"Ваш друг вышел из игры."});
    host.player.x().keys({"q"});
    host.player.wait_for_new_dialog();  // the Russian confirmation
    host.player.x().keys({"Return"});
    for (Side* side : {&host, &joiner}) {
        side->exits_from_main_menu();
        EXPECT_EQ(side->player.game().wait_for_exit(), 0) << side->player.game().output();
    }
}

// A server of the tests' own, which sends what no good server sends.
class MisbehavingServer : public ::testing::Test {
  protected:
    // From the main menu to the online menu: the server has the connection and its
    // identifier line, and the menu is up once the receive timer carries out a line.
    void go_online(Side& side, int client) {
        side.player.wait_for_main_window();
        side.player.x().keys({"Down", "Return"});
        ASSERT_EQ(server.take("connect", client).kind, "connect");
        ASSERT_EQ(server.next_line_from(client, 10s), "vorlan");
        sent.push_back("vorlan");
        server.inject(client, "speak|Welcome.\r\n");
        side.hears({"Welcome."});
    }

    // The lines the client sent until its connection ended.
    Lines all_sent(int client) {
        for (;;) {
            const test::ServerEvent event = server.next_event_of(client, 10s);
            if (event.kind == "close") return sent;
            sent.push_back(event.line);
        }
    }

    test::TestGameServer server;
    Lines sent;
};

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
TEST_F(MisbehavingServer, NeitherFloodsNorFreezesThePlayer) {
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

    side.quits();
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
