// One connection to the speech server (speech-dispatcher, through libspeechd). Every call
// blocks until the server answers; SpeechOutput makes them on its own thread. Included
// by the layer's sources only.
#pragma once

#include <libspeechd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ui/platform/screen_reader_voice.hpp"

namespace vorlan::platform {

class SpeechConnection {
  public:
    // Connects to the server at `socket_path`, or at libspeechd's default address when it is
    // empty (SPEECHD_ADDRESS when set, else the user's own server); with `autospawn`
    // libspeechd may start that server. nullptr when no server can be reached.
    static std::unique_ptr<SpeechConnection> open(const std::filesystem::path& socket_path,
                                                  bool autospawn);
    ~SpeechConnection();
    SpeechConnection(const SpeechConnection&) = delete;
    SpeechConnection& operator=(const SpeechConnection&) = delete;

    // Queues `text` at message priority, which the server neither drops nor cuts off for
    // later texts. False on any error, after which the connection is of no further use.
    bool say(const std::string& text);
    // Sets what `voice` gives for this connection's later texts. A setting the server does
    // not take, such as a synthesizer it lacks, leaves its default.
    void set_voice(const SpeechVoice& voice);
    // Cuts off what this connection's texts are saying and drops those the server holds;
    // other clients of the server keep theirs. False as for say().
    bool cancel();

  private:
    explicit SpeechConnection(SPDConnection* connection);
    SPDConnection* connection_;
};

}  // namespace vorlan::platform
