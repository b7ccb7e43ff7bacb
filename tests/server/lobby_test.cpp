// The line protocol of the game server, as one table: each case is a script of what
// happens on the network and what the lobby does about it, step by step.
#include "server/lobby.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlan::server {
namespace {

using namespace std::chrono_literals;

// A step's action:
//   "N connects" [from ADDRESS]  (else from 10.0.0.N)
//   "N: LINE"                    N sends LINE and LF
//   "N raw: BYTES"               N sends the bytes as they are
//   "N drops" / "N stalls"       N's connection ends / N reads nothing more
//   "wait Ns" / "shut down"
// and what the lobby then does, in order: "N> LINE" (a server line to N), "N closed",
// "N closed after output", and "log ~ TEXT" (a log line of the step holds TEXT; the other
// log lines are not compared).
struct Step {
    // The action, in one of the forms listed above; Script::act parses it from the leading
    // connection number, and any other text fails the test.
    std::string act;
    // Expected effects of the step. Lines other than "log ~ " ones must equal, in order and in
    // full, what Network recorded. A step with none expects the lobby to do nothing.
    std::vector<std::string> effects = {};
};

using Steps = std::vector<Step>;

// One scenario, run on a fresh Lobby, Network and clock, so no state carries over from one case to
// the next.
struct Case {
    // Shown by SCOPED_TRACE, so a failure names the case and then the step.
    std::string name;
    Steps steps;
    // Changes the small bounds of test_limits() before the lobby is built. The default leaves them
    // as they are.
    std::function<void(Limits&)> limit = [](Limits&) {};
    // The numbers the code source draws, in turn; 0, 1, 2... when empty.
    std::vector<std::uint32_t> draws = {};
};

// Small bounds, so that a few short lines reach them.
Limits test_limits() {
    // Fields not set here keep Limits' own defaults.
    Limits limits;
    // A line counts without its LF or CR LF. "send " plus 27 digits is 32 bytes and passes, 28
    // digits closes the connection. 33 unended bytes are still held; a 34th closes.
    limits.max_line = 32;
    // Unacknowledged output per connection. Each 27-digit line to a stalled client is 29 bytes
    // with CR LF, so three (87) are kept and a fourth (116) closes it.
    limits.max_output = 100;
    // Counts unread output and unended input of all clients together. With 60 in one case, a
    // stalled 37-byte greeting plus 30 held input bytes is 67, and the stalled client is dropped.
    limits.max_buffered = 400;
    // A seventh connection is refused until one of the six drops.
    limits.max_connections = 6;
    limits.max_per_address = 2;
    // Measured from connecting: a client silent for 4s and then 1s more is closed at exactly 5s.
    limits.identify_time = 5s;
    // In the idle case the waiting client is closed at 3600s. The pair lasts until 3600s after
    // player 1's line at 3000s.
    limits.idle_time = 3600s;
    // The fifth wrong code from one address, across its connections, bars that address.
    limits.max_wrong_codes = 5;
    // After 599s the address is still barred and after 600s a new connection may join. The
    // connection that was barred stays barred.
    limits.bar_time = 600s;
    // With two addresses remembered, counting a third forgets the least recently counted, and its
    // wrong codes with it.
    limits.guarded_addresses = 2;
    // "Bob the Builder" becomes "Bob the": eight bytes, then the trailing blank trimmed.
    limits.max_name = 8;
    return limits;
}

// What players say in the table holds one of these; no log line may.
const std::vector<std::string> said = {"hush", "Ann", "Bob"};

// The server's reply to a correct identifier line, and the first line every connection receives.
const std::string greeting = "speak|Connected to the game server.";
const std::string main_menu = "mainmenu";

// Formats an expected server line the way Network::send records it: connection number, "> ", the
// line without CR LF.
std::string to(int n, const std::string& line) { return std::to_string(n) + "> " + line; }

std::string told_code(int n, int code) {
    return to(n, "speak|Your game code is " + std::to_string(code) + ".");
}

// Two steps: the connection, then the identifier line answered by the greeting. Log lines are not
// checked.
Steps connect(int n, const std::string& from = "") {
    const std::string act = std::to_string(n) + " connects" + (from.empty() ? "" : " from " + from);
    return {{act}, {std::to_string(n) + ": vorlan", {to(n, greeting)}}};
}

// `host` opens game `code` (its draw the next one) and `joiner` joins it.
Steps pair(int host, int joiner, int code) {
    // With the default draws the code is 100000 plus the number of earlier "new"s in the case. So
    // pair(3, 4, 100001) must follow pair(1, 2, 100000).
    Steps steps = connect(host);
    Steps more = connect(joiner);
    steps.insert(steps.end(), more.begin(), more.end());
    steps.push_back({std::to_string(host) + ": new", {told_code(host, code)}});
    steps.push_back(
        {std::to_string(joiner) + ": join " + std::to_string(code), {to(host, "joined")}});
    return steps;
}

// Concatenation of vectors, used to chain Steps and effect lists in the table.
template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A wrong join keeps the connection open and returns it to the main menu.
std::vector<std::string> wrong_code(int n) {
    return {to(n, "message|There is no game waiting with that code.|Join Game."), to(n, main_menu)};
}

// The same reply shape as a wrong code, with its own message.
std::vector<std::string> barred(int n) {
    return {to(n, "message|Too many wrong codes. Please try again later.|Join Game."),
            to(n, main_menu)};
}

// Refused connections get the message and menu before closing, hence "closed after output" rather
// than "closed".
std::vector<std::string> refused(int n, const std::string& text) {
    return {to(n, "message|" + text + "|Online Game."), to(n, main_menu),
            std::to_string(n) + " closed after output"};
}

// Each case starts its clock at the same instant. Only "wait" steps move time, so all other steps
// of a case happen at one moment until a wait.
const std::vector<Case> cases = {
    {"the identifier line comes first, ended by LF or CR LF",
     Steps{{"1 connects", {"log ~ 10.0.0.1:5001 connect"}},
           {"1: vorlan", {to(1, greeting), "log ~ 10.0.0.1:5001 identify"}},
           {"2 connects"},
           {"2 raw: vor"},
           {"2 raw: lan\r\n", {to(2, greeting)}}}},
    {"a connection that sends anything else first is closed",
     Steps{{"1 connects"},
           {"1: new", {"1 closed", "log ~ drop: no identifier line"}},
           {"2 connects"},
           {"2: Vorlan", {"2 closed"}},
           {"3 connects"},
           {"3: send speak|hush", {"3 closed"}}}},
    {"a connection that sends nothing in time is closed",
     Steps{{"1 connects"},
           {"wait 4s"},
           {"2 connects"},
           {"2: vorlan", {to(2, greeting)}},
           {"wait 1s", {"1 closed", "log ~ drop: no identifier line in time"}},
           {"wait 10s"}}},
    {"new tells the code at once, and code tells it again",
     connect(1) + Steps{{"1: new", {told_code(1, 100000), "log ~ new game 1"}},
                        {"1: code", {told_code(1, 100000)}}}},
    {"code without a game",
     connect(1) + Steps{{"1: code", {to(1, "speak|You have no game open.")}}}},
    {"a code is unique among the open games",
     connect(1) + connect(2) +
         Steps{{"1: new", {told_code(1, 100005)}}, {"2: new", {told_code(2, 100007)}}},
     [](Limits&) {},
     {5, 5, 7}},
    {"join with the right code pairs the players",
     connect(1) + connect(2) +
         Steps{{"1: new", {told_code(1, 100000)}},
               {"2: join  100000 ",
                {to(1, "joined"), "log ~ 10.0.0.2:5002 join game 1",
                 "log ~ 10.0.0.1:5001 pair game 1 with 10.0.0.2:5002"}},
               {"2: code", {told_code(2, 100000)}}}},
    {"join with a wrong code gets a message and the main menu",
     connect(1) + Steps{{"1: join 123456",
                         wrong_code(1) + std::vector<std::string>{"log ~ refuse join: wrong code"}},
                        {"1: join 12345", wrong_code(1)},
                        {"1: join abcdef", wrong_code(1)},
                        {"1: join", wrong_code(1)}}},
    {"join of a game that has two players",
     pair(1, 2, 100000) + connect(3) +
         Steps{{"3: join 100000",
                {to(3, "message|That game already has two players.|Join Game."), to(3, main_menu),
                 "log ~ refuse join: game full"}}}},
    {"send reaches the partner only, without the word and its blanks",
     pair(1, 2, 100000) + pair(3, 4, 100001) +
         Steps{{"1: send speak|hush one", {to(2, "speak|hush one")}},
               {"2: send  status_update|[hush]", {to(1, "status_update|[hush]")}},
               {"4: send play|hush.ogg", {to(3, "play|hush.ogg")}},
               {"1 raw: send speak|hush \x01\xff\r\n", {to(2, "speak|hush \x01\xff")}},
               {"2: sendhush", {to(1, "hush")}},
               {"1: send", {to(2, "")}}}},
    {"send without a partner is dropped",
     connect(1) + connect(2) +
         Steps{{"1: new", {told_code(1, 100000)}}, {"1: send speak|hush"}, {"2: send speak|hush"}}},
    {"quit ends the game: the partner hears quit, the one who quit the main menu",
     pair(1, 2, 100000) + connect(3) +
         Steps{{"1: quit", {to(2, "quit"), to(1, main_menu), "log ~ quit game 1"}},
               {"2: send speak|hush"},
               {"2: quit", {to(2, main_menu)}},
               {"3: join 100000", wrong_code(3)}}},
    {"quit while waiting for a friend",
     connect(1) + Steps{{"1: new", {told_code(1, 100000)}}, {"1: quit", {to(1, main_menu)}}}},
    {"a connection that drops counts as a quit for its partner",
     pair(1, 2, 100000) +
         Steps{{"2 drops", {to(1, "quit"), "log ~ 10.0.0.2:5002 drop: closed by the client"}},
               {"1: send speak|hush"}}},
    {"new leaves the game the connection was in",
     pair(1, 2, 100000) + Steps{{"1: new", {to(2, "quit"), told_code(1, 100001)}}}},
    {"login asks a name, greets the player, and tells the partner on meeting",
     connect(1) + connect(2) + connect(3) +
         Steps{{"1: login", {to(1, "prompt|What is your name?"), "log ~ login"}},
               {"1: send speak|hush"},
               {"1: Ann\x01|e", {to(1, "speak|Welcome, Anne.")}},
               {"1: new", {told_code(1, 100000)}},
               {"2: login", {to(2, "prompt|What is your name?")}},
               {"2:   Bob the Builder", {to(2, "speak|Welcome, Bob the.")}},
               {"2: join 100000",
                {to(1, "speak|You are playing with Bob the."), to(1, "joined"),
                 to(2, "speak|You are playing with Anne.")}},
               {"3: login", {to(3, "prompt|What is your name?")}},
               {"3: new", {to(3, "speak|Welcome, new.")}},
               {"3: login", {to(3, "prompt|What is your name?")}},
               {"3: \x7f|", {to(3, "speak|You play without a name.")}}}},
    {"a line of the longest length passes, one byte more closes the connection",
     pair(1, 2, 100000) +
         Steps{{"1: send 123456789012345678901234567", {to(2, "123456789012345678901234567")}},
               {"1 raw: send 123456789012345678901234567\r\n",
                {to(2, "123456789012345678901234567")}},
               {"1: send 1234567890123456789012345678",
                {to(2, "quit"), "1 closed", "log ~ drop: line too long"}}}},
    {"a line without its end closes the connection once past the longest",
     connect(1) + Steps{{"1 raw: 123456789012345678901234567890123"}, {"1 raw: 2", {"1 closed"}}}},
    {"a client that does not read is closed; the sender goes on",
     pair(1, 2, 100000) + connect(3) +
         Steps{{"2 stalls"},
               {"1: send 123456789012345678901234567", {to(2, "123456789012345678901234567")}},
               {"1: send 123456789012345678901234567", {to(2, "123456789012345678901234567")}},
               {"1: send 123456789012345678901234567", {to(2, "123456789012345678901234567")}},
               {"1: send 123456789012345678901234567",
                {to(1, "quit"), "2 closed", "log ~ output not read"}},
               {"3 stalls"},
               {"3: code", {to(3, "speak|You have no game open.")}},
               {"3: code", {to(3, "speak|You have no game open.")}},
               {"3: code", {to(3, "speak|You have no game open.")}},
               {"3: code", {"3 closed"}}}},
    {"the server holds a bounded amount for all its clients",
     connect(2) + Steps{{"1 connects"},
                        {"1 stalls"},
                        {"1: vorlan", {to(1, greeting)}},
                        {"2 raw: 123456789012345678901234567890",
                         {"1 closed", "log ~ 10.0.0.1:5001 drop: the server holds too much"}}},
     [](Limits& l) { l.max_buffered = 60; }},
    {"connections in all are bounded",
     Steps{{"1 connects"},
           {"2 connects"},
           {"3 connects"},
           {"4 connects"},
           {"5 connects"},
           {"6 connects"},
           {"7 connects", refused(7, "The game server is full. Please try again later.") +
                              std::vector<std::string>{"log ~ refuse connection"}},
           {"1 drops"},
           {"8 connects"}}},
    {"connections from one address are bounded",
     Steps{{"1 connects from 10.9.9.9"},
           {"2 connects from 10.9.9.9"},
           {"3 connects from 10.9.9.9",
            refused(3, "Too many connections from your address. Please try again later.")},
           {"4 connects from 10.9.9.8"},
           {"1 drops"},
           {"5 connects from 10.9.9.9"}}},
    {"idle players are told and closed when neither has sent a line for the idle time",
     pair(1, 2, 100000) + connect(3) +
         Steps{{"wait 3000s"},
               {"1: send speak|hush", {to(2, "speak|hush")}},
               {"wait 599s"},
               {"wait 1s",
                {to(3, "speak|You have been away too long."), to(3, main_menu),
                 "3 closed after output", "log ~ drop: idle"}},
               {"wait 2999s"},
               {"wait 1s",
                {to(1, "speak|You have been away too long."), to(1, main_menu), to(2, "quit"),
                 "1 closed after output", to(2, "speak|You have been away too long."),
                 to(2, main_menu), "2 closed after output"}}}},
    {"wrong codes bar the connection, and its address for a while",
     connect(1) + Steps{{"1: new", {told_code(1, 100000)}}} + connect(2, "10.0.0.2") +
         Steps{{"2: join 111111", wrong_code(2)},
               {"2: join 111112", wrong_code(2)},
               {"2: join 111113", wrong_code(2)},
               {"2: join 111114", wrong_code(2)},
               {"2: join 111115",
                wrong_code(2) + std::vector<std::string>{"log ~ the address is barred"}},
               {"2: join 100000", barred(2) + std::vector<std::string>{"log ~ barred"}}} +
         connect(3, "10.0.0.2") + connect(4, "10.0.0.3") +
         Steps{{"3: join 100000", barred(3)},
               {"4: join 111111", wrong_code(4)},
               {"wait 599s"},
               {"3: join 100000", barred(3)},
               {"wait 1s"},
               {"2: join 100000", barred(2)},
               {"3: join 100000", {to(1, "joined")}}}},
    {"wrong codes from one address count across its connections",
     connect(1) + Steps{{"1: new", {told_code(1, 100000)}}} + connect(2, "10.0.0.2") +
         Steps{{"2: join 111111", wrong_code(2)},
               {"2: join 111111", wrong_code(2)},
               {"2: join 111111", wrong_code(2)},
               {"2 drops"}} +
         connect(3, "10.0.0.2") +
         Steps{{"3: join 111111", wrong_code(3)},
               {"3: join 111111", wrong_code(3)},
               {"3: join 100000", barred(3)}}},
    {"the addresses counted are bounded: the least recently counted is forgotten",
     connect(1) + Steps{{"1: new", {told_code(1, 100000)}}} + connect(2, "10.0.0.2") +
         Steps{{"2: join 111111", wrong_code(2)},
               {"2: join 111111", wrong_code(2)},
               {"2: join 111111", wrong_code(2)},
               {"2: join 111111", wrong_code(2)},
               {"2 drops"}} +
         connect(3, "10.0.0.3") + connect(4, "10.0.0.4") +
         Steps{{"3: join 111111", wrong_code(3)}, {"4: join 111111", wrong_code(4)}} +
         connect(5, "10.0.0.2") +
         Steps{{"5: join 111111", wrong_code(5)}, {"5: join 100000", {to(1, "joined")}}}},
    {"lines that ask for nothing do nothing",
     connect(1) + Steps{{"1: joinx 100000"}, {"1: NEW"}, {"1: "}, {"1: vorlan"}, {"1: new ", {}}}},
    {"on shutting down every client is told and closed",
     pair(1, 2, 100000) + connect(3) +
         Steps{{"4 connects"},
               {"shut down",
                {to(1, "speak|The game server is closing."), to(1, main_menu),
                 "1 closed after output", to(2, "speak|The game server is closing."),
                 to(2, main_menu), "2 closed after output",
                 to(3, "speak|The game server is closing."), to(3, main_menu),
                 "3 closed after output", "4 closed"}}}},
};

// The network as the lobby sees it: what it was told to do, line by line.
class Network final : public Effects {
  public:
    // Appends to the connection's own buffer and splits off each complete CR LF line as an effect.
    // An unfinished line stays in output_ until its end arrives.
    void send(ConnectionId to, std::string_view bytes) override {
        std::string& out = output_[to];
        out += bytes;
        // Every byte sent counts as unread until step_done reports it to the lobby through
        // written().
        unacknowledged_[to] += bytes.size();
        // Several lines sent in one call become several effects, in order.
        for (std::size_t end; (end = out.find("\r\n")) != std::string::npos;) {
            effects_.push_back(std::to_string(to) + "> " + out.substr(0, end));
            out.erase(0, end + 2);
        }
    }
    // Closing::now is recorded as "closed"; any other value as "closed after output".
    void close(ConnectionId id, Closing how) override {
        effects_.push_back(std::to_string(id) +
                           (how == Closing::now ? " closed" : " closed after output"));
    }
    // Kept apart from effects_, because Script matches logs by substring and not in order.
    void log(std::string_view line) override { logs_.emplace_back(line); }

    // Reports the bytes written of every connection that reads; returns what was done.
    std::vector<std::string> step_done(Lobby& lobby) {
        // Stalled connections are never reported as written. Their bytes pile up, which is what
        // max_output and max_buffered measure.
        for (auto& [id, bytes] : unacknowledged_) {
            if (stalled_.contains(id) || bytes == 0) continue;
            // Called before the effects are taken, so anything the lobby does on written() counts
            // for this step.
            lobby.written(id, bytes);
            bytes = 0;
        }
        // Swapping empties effects_, so each step sees only its own effects.
        std::vector<std::string> done;
        done.swap(effects_);
        return done;
    }
    std::vector<std::string> take_logs() { return std::exchange(logs_, {}); }
    // Permanent for the case: nothing clears stalled_.
    void stall(ConnectionId id) { stalled_.insert(id); }

  private:
    std::vector<std::string> effects_;
    std::vector<std::string> logs_;
    // Per connection, the bytes of a line not yet ended by CR LF.
    std::map<ConnectionId, std::string> output_;
    // Bytes sent but not yet acknowledged through Lobby::written, per connection.
    std::map<ConnectionId, std::size_t> unacknowledged_;
    std::set<ConnectionId> stalled_;
};

class Script {
  public:
    // Members are built in declaration order: limits_, network_, lobby_. So the case's limits are
    // applied and the Network exists before Lobby takes a reference to it.
    explicit Script(const Case& c)
        : limits_(test_limits()), lobby_(make_limits(c), draw(c), network_) {}

    // Acts, acknowledges the written bytes of reading clients, then checks effects and logs of
    // this step alone.
    void run(const Step& step) {
        act(step.act);
        const std::vector<std::string> done = network_.step_done(lobby_);
        const std::vector<std::string> logs = network_.take_logs();
        std::vector<std::string> expected;
        for (const std::string& effect : step.effects) {
            // A "log ~ TEXT" effect passes if any log line of this step contains TEXT. It is left
            // out of the exact comparison.
            if (!effect.starts_with("log ~ ")) {
                expected.push_back(effect);
                continue;
            }
            const std::string text = effect.substr(6);
            EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                                    [&](const std::string& l) { return l.find(text) != l.npos; }))
                << "no log line holds \"" << text << "\"";
        }
        EXPECT_EQ(done, expected);
        // Every log line is checked against the words players say in the table, so a log that
        // echoed a chat line, name or send payload fails.
        for (const std::string& line : logs)
            for (const std::string& word : said)
                EXPECT_EQ(line.find(word), std::string::npos)
                    << "logged what a player said: " << line;
    }

  private:
    // Applies the case's change to the member limits_ and hands the lobby a copy.
    Limits make_limits(const Case& c) {
        c.limit(limits_);
        return limits_;
    }

    // Replays the case's draws in turn, repeating the last once they run out; an empty list yields
    // 0, 1, 2... Each value is reduced modulo upper. With {5, 5, 7} the table expects 100005, then
    // a collision on 5, then 100007.
    static CodeSource draw(const Case& c) {
        return [draws = c.draws, next = std::size_t{0}](std::uint32_t upper) mutable {
            // std::min keeps the index in range: the fourth draw of {5, 5, 7} is 7 again.
            const std::uint32_t value = draws.empty() ? static_cast<std::uint32_t>(next)
                                                      : draws[std::min(next, draws.size() - 1)];
            ++next;
            return value % upper;
        };
    }

    void act(const std::string& act) {
        if (act == "shut down") return lobby_.shut_down();
        if (act.starts_with("wait ")) {
            // The clock only moves here; expire() is called with the new time so deadlines that
            // fell due are handled in this step.
            now_ += std::chrono::seconds(std::stoi(act.substr(5)));
            return lobby_.expire(now_);
        }
        std::size_t end = 0;
        // end receives the index just past the connection number, so rest starts at ": ", " raw:
        // ", " drops" and so on.
        const int n = std::stoi(act, &end);
        const std::string rest = act.substr(end);
        const ConnectionId id = static_cast<ConnectionId>(n);
        // The script form appends only LF. CR LF and unended lines are sent with "raw".
        if (rest.starts_with(": ")) return lobby_.received(id, rest.substr(2) + "\n", now_);
        if (rest.starts_with(" raw: ")) return lobby_.received(id, rest.substr(6), now_);
        if (rest == " drops") return lobby_.dropped(id);
        // Touches only the Network; the lobby is not told.
        if (rest == " stalls") return network_.stall(id);
        if (rest.starts_with(" connects")) {
            const std::string from = rest.starts_with(" connects from ")
                                         ? rest.substr(15)
                                         : "10.0.0." + std::to_string(n);
            return lobby_.connected(id, {from, from + ":" + std::to_string(5000 + n)}, now_);
        }
        // Records the failure and returns from this void function; the step's effects are still
        // compared.
        FAIL() << "no such action: " << act;
    }

    Limits limits_;
    Network network_;
    Lobby lobby_;
    // Shared by every step of the case; the lobby is given it with each event.
    Time now_ = Time{} + 24h;
};

// All cases run in one test, each in its own Script, with scoped traces naming the case and the
// failing step.
TEST(Lobby, LineProtocol) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script(c);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.act);
            script.run(step);
        }
    }
}

}  // namespace
}  // namespace vorlan::server
