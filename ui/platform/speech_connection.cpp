#include "ui/platform/speech_connection.hpp"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdlib>
#include <cstring>

#include "base/unique_fd.hpp"

namespace vorlan::platform {
namespace {

bool accepts_connections(const char* socket_path) {
    sockaddr_un address{};
    if (!socket_path || std::strlen(socket_path) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path);
    const UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return fd &&
           connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

SPDConnection* connect_to(const SPDConnectionAddress& address, bool autospawn) {
    // libspeechd leaks a few bytes on every connection that fails, so a server that is
    // plainly not there is only asked for when it may be started.
    if (!autospawn && address.method == SPD_METHOD_UNIX_SOCKET &&
        !accepts_connections(address.unix_socket_name))
        return nullptr;
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("vorlan", "main", nullptr, SPD_MODE_SINGLE, &address, autospawn ? 1 : 0, &error);
    std::free(error);
    return connection;
}

SPDConnection* connect_to_default(bool autospawn) {
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    if (!address) return nullptr;
    SPDConnection* connection = connect_to(*address, autospawn);
    SPDConnectionAddress__free(address);
    return connection;
}

}  // namespace

std::unique_ptr<SpeechConnection> SpeechConnection::open(const std::filesystem::path& socket_path,
                                                         bool autospawn) {
    SPDConnection* connection = nullptr;
    if (socket_path.empty()) {
        connection = connect_to_default(autospawn);
    } else {
        std::string socket = socket_path.string();
        SPDConnectionAddress address{};
        address.method = SPD_METHOD_UNIX_SOCKET;
        address.unix_socket_name = socket.data();
        connection = connect_to(address, autospawn);
    }
    if (!connection) return nullptr;
    return std::unique_ptr<SpeechConnection>(new SpeechConnection(connection));
}

SpeechConnection::SpeechConnection(SPDConnection* connection) : connection_(connection) {}

SpeechConnection::~SpeechConnection() { spd_close(connection_); }

bool SpeechConnection::say(const std::string& text) {
    // The server refuses an empty text and the connection falls out of step with it; there
    // is nothing to say anyway.
    if (text.empty()) return true;
    return spd_say(connection_, SPD_MESSAGE, text.c_str()) >= 0;
}

// In Orca's order: the synthesizer first, as it has voices of its own, then the language,
// then the voice among that language's.
void SpeechConnection::set_voice(const SpeechVoice& voice) {
    if (!voice.output_module.empty())
        spd_set_output_module(connection_, voice.output_module.c_str());
    if (voice.rate) spd_set_voice_rate(connection_, *voice.rate);
    if (voice.pitch) spd_set_voice_pitch(connection_, *voice.pitch);
    if (voice.volume) spd_set_volume(connection_, *voice.volume);
    if (!voice.language.empty()) spd_set_language(connection_, voice.language.c_str());
    if (!voice.voice_name.empty()) spd_set_synthesis_voice(connection_, voice.voice_name.c_str());
}

// spd_cancel reaches this connection's own messages only, never those of other clients.
bool SpeechConnection::cancel() { return spd_cancel(connection_) == 0; }

}  // namespace vorlan::platform
