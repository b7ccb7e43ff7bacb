// The receive pump: at each tick of the receive timer it reads the server connection,
// traces the unhandled bytes, cuts whole lines off the buffer and carries out their
// commands through the window. Runs on the GUI thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "online/online_window.hpp"
#include "online/server_link.hpp"
#include "rules/game_state.hpp"

namespace vorlan {

class ReceivePump {
  public:
    static constexpr std::size_t read_size = 102400;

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
    void tick();

    // The bytes received and not yet handled.
    const std::string& buffer() const { return recv_; }

  private:
    void carry_out(std::string_view line);

    GameState& state_;
    OnlineWindow& window_;
    std::ostream& trace_;
    std::shared_ptr<ServerLink> link_;
    std::string recv_;
};

}  // namespace vorlan
