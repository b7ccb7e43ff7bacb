/*
 * Runs brltty as a child process with its Virtual driver connected to a BrailleDisplay and BrlAPI
 * on a loopback port, and kills or restarts it on request. The constructor picks the port once and
 * calls start(), so a restart after kill() keeps the host name clients were given. Readiness is
 * judged from outside: a new window on the display together with a successful connection to the
 * BrlAPI port.
 */
#include "tests/support/braille/brltty.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <stdexcept>

#include "base/unique_fd.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/server/loopback_port.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::test {
namespace {

using namespace std::chrono_literals;

// BrlAPI numbers its TCP ports from 4101: host "127.0.0.1:N" is port 4101 + N.
constexpr int brlapi_first_port = 4101;

// A port that was free a moment ago, above BrlAPI's first.
int free_port() {
    const int port = LoopbackPort(false).port;
    if (port <= brlapi_first_port) throw std::runtime_error("brltty: free port too low");
    return port;
}

bool accepts_connections(int port) {
    const UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Only whether connect succeeds matters; the socket closes when fd leaves scope, and a failed
    // socket() gives false without trying.
    return fd &&
           connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

// api_port_ is declared after dir_ and set before start() runs, and start() needs both.
Brltty::Brltty(BrailleDisplay& display) : display_(display), api_port_(free_port()) { start(); }

Brltty::~Brltty() = default;

std::string Brltty::host() const {
    return "127.0.0.1:" + std::to_string(api_port_ - brlapi_first_port);
}

std::vector<std::string> Brltty::client_env() const {
    return {"BRLAPI_HOST=" + host(), "BRLAPI_AUTH=none"};
}

void Brltty::start() {
    // Windows counted before the launch, so after a restart the old brltty's windows do not count
    // as readiness.
    const std::size_t shown_before = display_.count();
    const auto log = dir_.path() / "brltty.log";
    // Every file path brltty is given lies in dir_, and BrlAPI gets the host computed from
    // api_port_ with no authentication.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"brltty", "-n",
                                 "-e",     "-q",
                                 "-l",     "warning",
                                 "-f",     "/dev/null",
                                 "-F",     (dir_.path() / "brltty.prefs").string(),
                                 "-W",     dir_.path().string(),
                                 "-U",     dir_.path().string(),
                                 "-P",     (dir_.path() / "brltty.pid").string(),
                                 "-b",     "vr",
                                 "-d",     "client:127.0.0.1:" + std::to_string(display_.port()),
                                 "-x",     "no",
                                 "-s",     "no",
                                 "-A",     "auth=none,host=" + host()},
        ChildOptions{.env = {}, .log = log, .own_group = true});
    // Ready once it drives the display and takes clients.
    if (!eventually(
            [&] { return display_.count() > shown_before && accepts_connections(api_port_); }, 10s))
        throw std::runtime_error("brltty did not start:\n" + read_file(log));
}

void Brltty::kill() {
    // Waits for the killed process, so it has ended before start() launches the next one on the
    // same port.
    process_->signal(SIGKILL);
    process_->wait();
}

}  // namespace vorlan::test
