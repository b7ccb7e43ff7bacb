// The real frame against the test game server, and a friend: a plain client of the same
// server whose lines the test writes and reads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "online/tcp_connection.hpp"
#include "tests/support/server/test_game_server.hpp"
#include "tests/ui/frame_fixture.hpp"

namespace vorlan::test {

class Friend {
  public:
    // Connects to the server on `port` and sends the identifier line.
    explicit Friend(int port);
    // Writes `line` and LF.
    void send(std::string_view line);
    // The next line from the server without its CR LF; the window keeps running meanwhile.
    std::string next_line();

  private:
    std::shared_ptr<TcpConnection> link_ = std::make_shared<TcpConnection>();
    std::string received_;
};

class OnlineTest : public FrameTest {
  protected:
    // The game's connects to the server go to the test server.
    void SetUp() override;

    // "Online Game." on the main menu; returns once the online menu has the focus.
    void open_online_menu();
    // The online menu opened and the identifier line sent: the game waits for the server.
    void go_online();
    // The server sends `line`, a board line; the start message is closed. Returns once the
    // board screen has the focus.
    void receive_board(const std::string& line);
    // Moves down to item `row` of the online menu and activates it.
    void choose(int row);
    // The next line that the server received from `client`; the window keeps running.
    std::string line_from(int client);
    // Waits until `count` things have been heard and returns all that was heard; the
    // window keeps running.
    std::vector<std::string> wait_heard(std::size_t count);
    // Whether the main menu or the online menu is shown and has the focus.
    bool main_menu_focused() const;
    bool online_menu_focused() const;
    // The focused control's name and, for a text field, its text.
    std::string focused_name() const;
    std::string focused_text() const;

    test::TestGameServer server;
};

// The board line of the "english" variant, the joiner playing white.
std::string english_board_line();

// Answers a text prompt titled `title` with `text`, as if typed and confirmed.
DialogScript::Answer prompt_answer(std::string title, std::string text);

}  // namespace vorlan::test
