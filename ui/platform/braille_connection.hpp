// One connection to brltty through BrlAPI, its client library. Every call but read_key may
// wait for brltty's answer; BrailleOutput makes them on its own thread. Included by the
// layer's sources only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

struct brlapi_handle_t;

namespace vorlan::platform {

class BrailleConnection {
  public:
    // Connects where BrlAPI's settings say: BRLAPI_HOST and BRLAPI_AUTH when set, else the
    // local brltty. nullptr when none answers or it drives no display.
    static std::unique_ptr<BrailleConnection> open();
    // Gives the display back to brltty and closes; only closes once abandon() was called.
    ~BrailleConnection();
    BrailleConnection(const BrailleConnection&) = delete;
    BrailleConnection& operator=(const BrailleConnection&) = delete;

    // For poll(): readable when keys came or brltty has gone.
    int file_descriptor() const { return fd_; }
    // How many characters the display shows.
    std::size_t cells() const { return cells_; }

    // Takes the display while the X window `window` of this session has the focus, as xbrlapi
    // tells brltty (BrlAPI puts WINDOWPATH before it), with only the pan keys coming here:
    // every other key stays brltty's. False on any error, after which the connection is of
    // no further use.
    bool enter(unsigned long window);
    // Shows `characters` (UTF-8, at most cells()) from the first cell, blanks after them.
    bool show(std::string_view characters);

    enum class Key { pan_forward, pan_back };
    struct KeyRead {
        bool failed = false;     // brltty has gone, or an error
        std::optional<Key> key;  // nothing when none is waiting
    };
    // The next key pressed, without waiting.
    KeyRead read_key();

    // After a call was broken off: the destructor then waits for no answer.
    void abandon() { abandoned_ = true; }

  private:
    BrailleConnection(brlapi_handle_t* handle, int fd, std::size_t cells);

    brlapi_handle_t* handle_;
    int fd_;
    std::size_t cells_;
    bool entered_ = false;
    bool abandoned_ = false;
};

}  // namespace vorlan::platform
