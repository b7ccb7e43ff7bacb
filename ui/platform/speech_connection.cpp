#include "ui/platform/speech_connection.hpp"

#include <libspeechd.h>

#include <cstdlib>

namespace vorlan::platform {

std::unique_ptr<SpeechConnection> SpeechConnection::open(const SpeechOptions& options) {
    std::string socket = options.socket_path.string();
    SPDConnectionAddress address{};
    address.method = SPD_METHOD_UNIX_SOCKET;
    address.unix_socket_name = socket.data();
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("vorlan", "main", nullptr, SPD_MODE_SINGLE, socket.empty() ? nullptr : &address,
                  options.autospawn ? 1 : 0, &error);
    std::free(error);
    if (!connection) return nullptr;
    return std::unique_ptr<SpeechConnection>(new SpeechConnection(connection));
}

SpeechConnection::SpeechConnection(SPDConnection* connection) : connection_(connection) {}

SpeechConnection::~SpeechConnection() { spd_close(connection_); }

bool SpeechConnection::say(const std::string& text, bool interrupt) {
    if (interrupt && spd_cancel(connection_) != 0) return false;
    // An empty text is refused by the server and leaves libspeechd waiting for a reply
    // that never comes; there is nothing to say anyway.
    if (text.empty()) return true;
    return spd_say(connection_, SPD_MESSAGE, text.c_str()) >= 0;
}

}  // namespace vorlan::platform
