// Starts the test game server on a free loopback port and follows what it reports.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan::test {

struct ServerEvent {
    std::string kind;  // "connect", "recv", "sent" or "close"
    int client = 0;    // numbered from 1 in the order of connecting
    std::string line;  // for "recv": the line received, without its LF
};

class TestGameServer {
  public:
    static constexpr std::chrono::milliseconds default_wait{5000};

    // Starts the server and waits until it listens. Throws std::runtime_error.
    TestGameServer();
    // Stops the server and waits for it.
    ~TestGameServer();
    TestGameServer(const TestGameServer&) = delete;
    TestGameServer& operator=(const TestGameServer&) = delete;

    int port() const { return port_; }

    // The next event, in the order the server reported them; throws std::runtime_error
    // when none comes in time.
    ServerEvent next_event(std::chrono::milliseconds wait = default_wait);
    // The next event of this kind and client; the events before it stay queued for later
    // calls. Throws std::runtime_error when none comes in time.
    ServerEvent take(std::string_view kind, int client,
                     std::chrono::milliseconds wait = default_wait);
    // The next event of `client`, whatever its kind.
    ServerEvent next_event_of(int client, std::chrono::milliseconds wait = default_wait);
    // take() without waiting: the event if the server has reported it already.
    std::optional<ServerEvent> try_take(std::string_view kind, int client);
    // The next line received from `client`, as take() finds it.
    std::string next_line_from(int client, std::chrono::milliseconds wait = default_wait);
    // Writes raw bytes to the client's connection.
    void inject(int client, std::string_view bytes);
    // Writes `bytes` `count` times to the client's connection, from a thread of the
    // server's own, as a server that sends an endless line or a flood of lines; a "sent"
    // event follows once all of it has been handed to the connection.
    void repeat(int client, std::string_view bytes, std::size_t count);
    // Stops reading the client's lines, as a server that is stuck does; resume() reads
    // them again.
    void stall(int client);
    void resume(int client);
    // Closes the client's connection from the server's side; a "close" event follows.
    void drop(int client);

  private:
    bool read_report(std::chrono::steady_clock::time_point deadline);
    void control(const std::string& line);
    ServerEvent parse(const std::string& report);
    // The first queued event of `client` of this kind (of any kind for ""), dequeued.
    std::optional<ServerEvent> find(std::string_view kind, int client);

    pid_t pid_ = -1;
    int to_server_ = -1;
    int from_server_ = -1;
    int port_ = 0;
    std::string pending_;
    std::deque<ServerEvent> events_;
};

}  // namespace vorlan::test
