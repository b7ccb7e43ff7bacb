/*
 * Starts vorlan-server with --port 0 so the system picks its port, logging into a file in its own
 * temporary folder. It then polls that log until a line with "listening on " appears and takes the
 * number after that line's last colon as the port.
 */
#include "tests/support/server/vorlan_server.hpp"

#include <stdexcept>

#include "tests/support/common/files.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::test {

namespace {

constexpr std::string_view listening = "listening on ";

std::vector<std::string> command(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {VORLAN_SERVER, "--bind", "127.0.0.1", "--port", "0"};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
}

}  // namespace

VorlanServer::VorlanServer(const std::vector<std::string>& options)
    : process_(command(options), {.env = {}, .log = folder_ / "server.log"}) {
    eventually([&] {
        const std::string text = log();
        const std::size_t at = text.find(listening);
        const std::size_t end = text.find('\n', at);
        if (at == std::string::npos || end == std::string::npos) return false;
        port_ = std::stoi(text.substr(text.rfind(':', end) + 1, end));
        return true;
    });
    if (port_ == 0) throw std::runtime_error("vorlan-server did not listen: " + log());
}

std::string VorlanServer::log() const { return read_file(folder_ / "server.log"); }

}  // namespace vorlan::test
