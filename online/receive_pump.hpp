// The receive pump: at each tick of the receive timer it reads the server connection,
// traces the unhandled bytes, cuts whole lines off the buffer and carries out their
// commands through the window. Runs on the GUI thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "online/online_window.hpp"
#include "online/server_link.hpp"
#include "rules/game_state.hpp"

namespace vorlan {

class ReceivePump {
  public:
    static constexpr std::size_t read_size = 102400;
    // The longest line a valid server sends is a game-state record of a 26 by 26 board:
    // 3.4 KB of board, the rules record, and at most 54 bytes for each move sentence of
    // the list. 1 MiB holds more than 19,000 sentences, several times the longest game.
    // A partial line that grows beyond it is dropped, up to its end, and so is a tick's
    // trace beyond it.
    static constexpr std::size_t max_line = std::size_t{1} << 20;

    ReceivePump(GameState& state, OnlineWindow& window, std::ostream& trace)
        : state_(state), window_(window), trace_(trace) {}

    // A new connection: read it from now on, starting with an empty buffer.
    void attach(std::shared_ptr<ServerLink> link);
    // Ends the connection being read.
    void close();

    // One pass. A line whose command fails (a missing field, text that is not UTF-8, a
    // record that is not JSON or fails its check, a sound or a send that fails) ends the
    // pass; that line has left the buffer and the lines behind it wait for the next tick.
    // A dialog opened by a command may run nested passes, which take the lines behind it.
    // While more than max_line bytes of whole lines wait in the buffer nothing is read.
    // Once the connection has been lost and no whole line is left, the pass closes it,
    // lets it go and tells the window (OnlineWindow::connection_lost), once.
    void tick();

    // The bytes received and not yet handled.
    std::string_view buffer() const { return std::string_view(recv_).substr(front_); }

  private:
    void take(std::string_view bytes);
    std::size_t partial_line_start() const;
    bool drop_overlong_line();
    void carry_out(std::string_view line, std::size_t& unshown_messages);
    void report_if_lost();

    GameState& state_;
    OnlineWindow& window_;
    std::ostream& trace_;
    std::shared_ptr<ServerLink> link_;
    // The lines are cut by moving front_, and the handled bytes are erased once a tick,
    // so that a pass takes time in proportion to the bytes it handles.
    std::string recv_;
    std::size_t front_ = 0;
    // A line too long is being dropped as it arrives, up to and with its CR LF.
    bool skipping_ = false;
    bool skipped_cr_ = false;  // the last byte dropped was a CR
};

}  // namespace vorlan
