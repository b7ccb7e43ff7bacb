// The window against a game server that misbehaves: boards of any size, floods of message
// lines, and text with line breaks pasted into the prompts.
#include <wx/grid.h>

#include <iostream>
#include <sstream>

#include "online/client_lines.hpp"
#include "online/rules_record_json.hpp"
#include "rules/variants.hpp"
#include "tests/ui/online_fixture.hpp"

namespace vorlan::test {
namespace {

using Lines = std::vector<std::string>;

// Standard output, where the receive pump traces, is kept while it lives.
class CapturedTrace {
  public:
    CapturedTrace() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CapturedTrace() { std::cout.rdbuf(saved_); }
    std::string text() const { return text_.str(); }

  private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

std::string board_line_of_size(const std::string& colour_word, int size) {
    return "board|" + colour_word + "|{\"size\": " + std::to_string(size) + "}\r\n";
}

class OnlineFaults : public OnlineTest {
  protected:
    // Online, and a board of `size` sent by the server; returns once the start square has
    // been announced, with what was heard forgotten.
    void board_from_server(const std::string& colour_word, int size) {
        voice.clear();
        receive_board(board_line_of_size(colour_word, size));
        ASSERT_TRUE(pump_until([&] { return voice.count() > 0; }));
        pump_for(30ms);
        voice.clear();
    }
};

// The start square is row 7 (white) or column 7 (black), or the last one on a smaller
// board; the keys then act on that board.
TEST_F(OnlineFaults, EveryBoardTheServerMaySendGetsACursorOnIt) {
    go_online();
    struct Case {
        const char* colour;  // the joiner's: "black" or any other word for white
        int size;
        Square start;
        const char* name;  // key c
        int edge_key;      // an arrow that meets the edge from the start square
        const char* start_word;
    } cases[] = {
        {"white", 6, {5, 0}, "A1", WXK_DOWN, "White soldier"},
        {"black", 6, {0, 5}, "F6", WXK_UP, "Black soldier"},
        {"black", 7, {0, 6}, "G7", WXK_RIGHT, "G7"},
        {"white", 1, {0, 0}, "A1", WXK_LEFT, "A1"},
        {"black", 1, {0, 0}, "A1", WXK_UP, "A1"},
        {"white", 2, {1, 0}, "A1", WXK_DOWN, "Black soldier"},
        {"white", 26, {7, 0}, "A19", WXK_LEFT, "A19"},
        {"black", 26, {0, 7}, "H26", WXK_UP, "Black soldier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " " + std::to_string(c.size));
        board_from_server(c.colour, c.size);
        EXPECT_EQ(cursor(), c.start);
        EXPECT_EQ(hear('c'), Lines{c.name});
        EXPECT_EQ(hear(c.edge_key, 0, 2), (Lines{"play:tap.ogg", c.start_word}));
    }
}

TEST_F(OnlineFaults, AFloodOfMessagesLeavesAFewBoxesAndTheBoard) {
    go_online();
    board_from_server("white", 8);
    CapturedTrace trace;
    for (int i = 0; i < OnlineWindow::max_message_boxes; ++i) dialogs.then_close(wxID_OK);
    server.repeat(1, "message|Hello.|Note\r\n", 2000);
    ASSERT_TRUE(pump_until(
        [&] { return dialogs.done() && trace.text().find("dropped") != std::string::npos; }));
    pump_for(400ms);  // a box more would fail the test as unexpected
    Lines boxes(4, "Note|Hello.");
    boxes.insert(boxes.begin(), "Game info:|You are white. Your move.");
    EXPECT_EQ(dialogs.messages(), boxes);
    EXPECT_NE(trace.text().find("[1996 \"message\" lines dropped: 4 message boxes are waiting or "
                                "open]\n"),
              std::string::npos);
    EXPECT_EQ(hear('c'), Lines{"A1"});

    // Closed boxes make room again.
    dialogs.then_close(wxID_OK);
    server.inject(1, "message|Later.|Note\r\n");
    ASSERT_TRUE(pump_until([&] { return dialogs.done(); }));
    EXPECT_EQ(dialogs.messages().back(), "Note|Later.");
}

// Line breaks pasted into a single-line prompt never split the line the client writes.
TEST_F(OnlineFaults, PastedLineBreaksBecomeBlanks) {
    open_online_menu();
    dialogs.then(
        prompt_answer("Please enter the number code of the game you wish to join.", "12\n34"));
    choose(1);  // Join Game.
    EXPECT_EQ(line_from(1), "vorlan");
    EXPECT_EQ(line_from(1), "join 12 34");

    dialogs.then(prompt_answer("What is your name?", "Ann\r\nquit"));
    server.inject(1, "ask|What is your name?\r\n");
    EXPECT_EQ(line_from(1), "Ann  quit");

    board_from_server("white", 8);
    dialogs.then(prompt_answer("What would you like to say?", "hello\nquit"));
    press('c', wxMOD_CONTROL);
    for (const char* line : {"send play|typing.ogg", "send play|chat.ogg", "send speak|hello quit"})
        EXPECT_EQ(line_from(1), line);
    pump_for(300ms);
    EXPECT_FALSE(server.try_take("recv", 1).has_value());
}

// A server's message box still waiting to be shown when the window is closed is not shown:
// Destroy() leaves the frame in place until the loop is idle, and the box would open on it.
TEST_F(OnlineFaults, AMessageWaitingWhenTheWindowClosesIsNotShown) {
    ASSERT_TRUE(frame->queue_message("Closing time.", "Note"));
    frame->Close();  // a box shown now would be an unexpected dialog
    EXPECT_TRUE(pump_until([&] { return !alive; }));
    pump_for(100ms);
}

}  // namespace
}  // namespace vorlan::test
