/*
 * Helpers for the online UI tests. A Friend talks raw lines to the test server over TCP.
 * OnlineTest drives the real frame by key presses, then keeps the window's events running until
 * the server, the focus or the speech reaches the expected state. Lines the game wrote are read
 * from the server by client number. The friend's own socket is read into a buffer that is split at
 * CR LF.
 */
#include "tests/ui/online_fixture.hpp"

#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "online/json_text.hpp"
#include "online/rules_record_json.hpp"
#include "rules/variants.hpp"
#include "tests/support/redirect/server_redirect.hpp"
#include "ui/dialogs.hpp"

namespace vorlan::test {

Friend::Friend(int port) { link_->connect("127.0.0.1", port); }

void Friend::send(std::string_view line) {
    // Only a bare LF is appended, although the server's lines end in CR LF. A failed send fails
    // the test and logs the line.
    ASSERT_TRUE(link_->send_line(std::string(line) + "\n")) << line;
}

std::string Friend::next_line() {
    std::size_t end = std::string::npos;
    // Each pass appends whatever has arrived. The buffer can hold several lines, so whatever
    // follows the first CR LF is kept for the next call.
    const bool arrived = pump_until([&] {
        received_ += link_->receive(ReceivePump::read_size);
        return (end = received_.find("\r\n")) != std::string::npos;
    });
    if (!arrived) {
        ADD_FAILURE() << "the friend got no line; pending: " << received_;
        return {};
    }
    std::string line = received_.substr(0, end);
    // This drops the line and its two-byte CR LF. For example, "a\r\nb\r\n" gives end 1, the line
    // "a" and a buffer of "b\r\n".
    received_.erase(0, end + 2);
    return line;
}

void OnlineTest::SetUp() {
    // The redirect comes before the frame's own setup, so every connect the game makes goes to the
    // test server.
    test::redirect_game_server(server.port());
    FrameTest::SetUp();
}

void OnlineTest::open_online_menu() {
    press(WXK_DOWN);
    press(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return online_menu_focused(); }));
    pump_for(100ms);
}

void OnlineTest::go_online() {
    open_online_menu();
    EXPECT_EQ(line_from(1), "vorlan");
}

void OnlineTest::receive_board(const std::string& line) {
    dialogs.then_close(wxID_OK);
    server.inject(1, line);
    // The scripted start message must be done and the board must exist before the focus can be
    // checked to be inside the board grid.
    ASSERT_TRUE(pump_until([&] { return dialogs.done() && frame->board_grid(); }));
    ASSERT_TRUE(
        pump_until([&] { return frame->board_grid()->IsDescendant(wxWindow::FindFocus()); }));
}

std::string english_board_line() {
    return "board|white|" + to_json_text(rules_json(variant_record(0))) + "\r\n";
}

void OnlineTest::choose(int row) {
    for (int i = 0; i < row; ++i) press(WXK_DOWN);
    press(WXK_RETURN);
}

std::string OnlineTest::line_from(int client) {
    std::optional<test::ServerEvent> event;
    // try_take consumes one "recv" event from that client, oldest first. On timeout the test fails
    // and the result is an empty string.
    if (!pump_until([&] { return (event = server.try_take("recv", client)).has_value(); })) {
        ADD_FAILURE() << "the server got no line from client " << client;
        return {};
    }
    return event->line;
}

std::vector<std::string> OnlineTest::wait_heard(std::size_t count) {
    EXPECT_TRUE(pump_until([&] { return voice.count() >= count; }));
    pump_for(30ms);  // anything more would show as an extra item
    return voice.heard();
}

bool OnlineTest::main_menu_focused() const {
    return frame->menu_list() &&
           wxWindow::FindFocus() == static_cast<wxWindow*>(frame->menu_list());
}

bool OnlineTest::online_menu_focused() const {
    return frame->online_menu_list() &&
           wxWindow::FindFocus() == static_cast<wxWindow*>(frame->online_menu_list());
}

std::string OnlineTest::focused_name() const {
    const wxWindow* focus = wxWindow::FindFocus();
    // With nothing focused, the result is an empty string.
    return focus ? focus->GetName().utf8_string() : "";
}

std::string OnlineTest::focused_text() const {
    // A focused control that is not a wxTextCtrl gives an empty string.
    const auto* field = dynamic_cast<const wxTextCtrl*>(wxWindow::FindFocus());
    return field ? field->GetValue().utf8_string() : "";
}

DialogScript::Answer prompt_answer(std::string title, std::string text) {
    // The strings are captured by value, so the answer outlives this call. It confirms with
    // wxID_OK even when the dialog is not a MyDialog.
    return [title, text](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle().utf8_string(), title);
        auto* prompt = dynamic_cast<MyDialog*>(dialog);
        EXPECT_NE(prompt, nullptr) << title;
        if (prompt) prompt->SetValue(wxString::FromUTF8(text));
        return wxID_OK;
    };
}

}  // namespace vorlan::test
