// What the online client needs from the window. The frame implements it on the GUI
// thread; tests pass a recorder.
#pragma once

#include <string>
#include <string_view>

#include "rules/rules_record.hpp"
#include "rules/voice.hpp"

namespace vorlan {

struct OnlineWindow : Voice {
    // The modal text prompt: the text in its field, however it was closed.
    virtual std::string ask(std::string_view question) = 0;
    // A server may send message lines by the thousand: at most this many of their boxes
    // wait or stand open at a time, each opened in the modal loop of the one before.
    static constexpr int max_message_boxes = 4;

    // Queues a message box (OK button, information icon) and returns at once; false, with
    // nothing queued, while max_message_boxes of them wait or stand open.
    virtual bool queue_message(std::string_view text, std::string_view caption) = 0;
    // Stops the receive timer, destroys the current screen and shows the main menu.
    virtual void leave_to_main_menu() = 0;
    // The connection to the server ended without its "mainmenu", and has been closed.
    virtual void connection_lost() = 0;
    // The variant dialog: the chosen rules record.
    virtual RulesRecord get_mode() = 0;
    // The colour dialog: 1 for white, 0 for black.
    virtual int choose_color() = 0;
    // Sets the board up from `rules` (leaving the current screen) and builds the board
    // screen for a new game.
    virtual void start_board(const RulesRecord& rules) = 0;
};

}  // namespace vorlan
