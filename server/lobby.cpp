/*
 * Turns network events into protocol actions. connected admits or refuses a connection. received
 * cuts the incoming bytes into lines, and take_line hands each line to the identifier check, the
 * relay, the name answer or a command. games_ maps each code to its host and joiner, and
 * leave_game is the one place a game is removed. send_line counts queued output in unsent and
 * buffered_, and end is the one place a connection is forgotten, undoing its game, per-address
 * count, check and buffered bytes. Because send_line can end a connection, callers look the
 * connection up again or stop when it returns false.
 */
#include "server/lobby.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "server/player_name.hpp"

namespace vorlan::server {

namespace {

constexpr std::string_view identifier_line = "vorlan";
constexpr std::string_view relay_word = "send";
constexpr std::string_view crlf = "\r\n";
// Codes have six digits, the first not 0, so that none is misheard or mistyped as shorter.
constexpr std::uint32_t lowest_code = 100000;
// Drawing below 900000 and adding lowest_code gives codes from 100000 to 999999.
constexpr std::uint32_t code_count = 900000;
// Draws of a code that is taken before the server gives up; with at most max_connections
// games among 900,000 codes the first draw nearly always serves.
constexpr int code_draws = 100;

constexpr std::string_view main_menu_line = "mainmenu";
constexpr std::string_view friend_quit_line = "quit";
constexpr std::string_view name_prompt = "prompt|What is your name?";

std::string_view without_leading_blanks(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    return text;
}

std::string_view trimmed(std::string_view text) {
    text = without_leading_blanks(text);
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

// The code a player typed, when it has the form of one.
std::optional<std::uint32_t> code_of(std::string_view text) {
    std::uint32_t code = 0;
    // The length is checked first. "012345" passes, parses to 12345 and matches no game, so it
    // counts as a wrong code. from_chars rejects a sign or any other non-digit.
    if (text.size() != 6) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return code;
}

std::string game_name(std::uint64_t number) { return "game " + std::to_string(number); }

}  // namespace

Lobby::Lobby(const Limits& limits, CodeSource codes, Effects& effects)
    : limits_(limits), codes_(std::move(codes)), effects_(effects), guard_(limits) {}

Lobby::Connection* Lobby::find(ConnectionId id) {
    auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : &it->second;
}

std::optional<ConnectionId> Lobby::partner_of(ConnectionId id) const {
    auto c = connections_.find(id);
    if (c == connections_.end() || !c->second.game) return std::nullopt;
    const Game& game = games_.at(*c->second.game);
    // From the host's side the result is the joiner, which is empty while nobody has joined; from
    // the joiner's side it is the host.
    return game.host == id ? game.joiner : std::optional<ConnectionId>(game.host);
}

void Lobby::log(const Connection& c, std::string_view event) {
    effects_.log(c.peer.label + " " + std::string(event));
}

void Lobby::connected(ConnectionId id, Peer peer, Time now) {
    now_ = now;
    // A repeated id leaves the existing connection untouched.
    if (connections_.contains(id)) return;
    std::string_view refusal;
    if (connections_.size() >= limits_.max_connections) {
        refusal = "message|The game server is full. Please try again later.|Online Game.";
        effects_.log(peer.label + " refuse connection: the server is full");
    } else if (auto n = per_address_.find(peer.address);
               n != per_address_.end() && n->second >= limits_.max_per_address) {
        refusal =
            "message|Too many connections from your address. Please try again later.|"
            "Online Game.";
        effects_.log(peer.label + " refuse connection: too many from the address");
    }
    // No Connection exists yet, so the refusal goes straight to effects_, with no output
    // accounting and no per-address count.
    if (!refusal.empty()) {
        for (std::string_view line : {refusal, main_menu_line}) {
            effects_.send(id, line);
            effects_.send(id, crlf);
        }
        effects_.close(id, Closing::after_output);
        return;
    }
    ++per_address_[peer.address];
    Connection& c = connections_[id];
    c.peer = std::move(peer);
    c.last_active = now;
    log(c, "connect");
    // The first check is the identify deadline; after identification the same entry serves as the
    // idle check.
    schedule(id, c, now + limits_.identify_time);
}

void Lobby::received(ConnectionId id, std::string_view bytes, Time now) {
    now_ = now;
    // The connection is looked up again after each line, because handling a line can end it; the
    // loop then stops with the rest of the bytes unread.
    for (Connection* c = find(id); c && !bytes.empty(); c = find(id)) {
        const std::size_t lf = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, lf);
        // A CR may come before the LF: one byte more than max_line may wait for it.
        if (c->partial.size() + piece.size() > limits_.max_line + 1) {
            end(id, "drop: line too long", Closing::now);
            break;
        }
        if (lf == std::string_view::npos) {
            buffered_ += piece.size();
            c->partial.append(piece);
            break;
        }
        bytes.remove_prefix(lf + 1);
        std::string joined;
        std::string_view line = piece;
        // Only a line that began in an earlier call is copied; otherwise the line is a view into
        // the received bytes.
        if (!c->partial.empty()) {
            buffered_ -= c->partial.size();
            joined = std::exchange(c->partial, {});
            joined.append(piece);
            line = joined;
        }
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Only one CR is removed, so "abc\r\r" keeps a CR and counts it toward the length.
        if (line.size() > limits_.max_line) {
            end(id, "drop: line too long", Closing::now);
            break;
        }
        take_line(id, line, now);
    }
    // The total budget is checked once, after every line of this call has been handled.
    keep_within_budget();
}

void Lobby::take_line(ConnectionId id, std::string_view line, Time now) {
    Connection& c = *find(id);
    c.last_active = now;
    // The first line must be exactly the identifier; anything else drops the connection.
    if (!c.identified) {
        if (line != identifier_line) {
            end(id, "drop: no identifier line", Closing::now);
            return;
        }
        c.identified = true;
        log(c, "identify");
        send_line(id, "speak|Connected to the game server.");
    } else if (line.starts_with(relay_word)) {
        relay(id, line, now);
    } else if (c.awaiting_answer) {
        c.awaiting_answer = false;
        take_name(id, c, line);
    } else {
        command(id, c, line);
    }
}

void Lobby::command(ConnectionId id, Connection& c, std::string_view line) {
    if (line == "new") {
        new_game(id, c);
    } else if (line == "join" || line.starts_with("join ")) {
        // "join" alone gives an empty code text, which counts as a wrong code; "join  123456 "
        // gives "123456".
        join(id, c, trimmed(line.substr(4)));
    } else if (line == "code") {
        tell_code(id, c);
    } else if (line == "quit") {
        quit(id, c);
    } else if (line == "login") {
        // The next line that is not relayed is taken as the name.
        c.awaiting_answer = true;
        log(c, "login");
        send_line(id, name_prompt);
    }
    // Any other line asks for nothing.
}

void Lobby::new_game(ConnectionId id, Connection& c) {
    // A connection holds at most one game, so any game it is in ends first and its partner hears
    // "quit".
    leave_game(id, c, "leave");
    for (int draw = 0; draw < code_draws; ++draw) {
        const Code code = lowest_code + codes_(code_count);
        if (games_.contains(code)) continue;
        // Game numbers start at 1 and are never reused, even when a code is freed.
        const std::uint64_t number = ++games_opened_;
        games_.emplace(code, Game{number, id, std::nullopt});
        c.game = code;
        log(c, "new " + game_name(number));
        send_line(id, "speak|Your game code is " + std::to_string(code) + ".");
        return;
    }
    log(c, "refuse new game: no free code");
    // The menu line is sent only if the message was queued; a failed send_line may already have
    // ended the connection.
    if (send_line(id, "message|No game can be opened now. Please try again later.|New Game."))
        send_line(id, main_menu_line);
}

void Lobby::join(ConnectionId id, Connection& c, std::string_view code_text) {
    // Joining also leaves the current game, so a host that tries to join ends its own game first.
    leave_game(id, c, "leave");
    // There are two bars: joins_barred lasts as long as the connection, while the guard bars the
    // address for bar_time and covers every connection from it.
    if (c.joins_barred || guard_.barred(c.peer.address, now_)) {
        refuse_join(id, c, "Too many wrong codes. Please try again later.",
                    "refuse join: barred after wrong codes");
        return;
    }
    const std::optional<Code> code = code_of(code_text);
    auto it = code ? games_.find(*code) : games_.end();
    if (it == games_.end()) {
        const bool address_barred = guard_.wrong_code(c.peer.address, now_);
        // With max_wrong_codes at 5, the fifth wrong code on this connection bars it. The address
        // may be barred sooner if other connections from it have guessed too.
        c.joins_barred = ++c.wrong_codes >= limits_.max_wrong_codes;
        refuse_join(id, c, "There is no game waiting with that code.",
                    address_barred   ? "refuse join: wrong code; the address is barred"
                    : c.joins_barred ? "refuse join: wrong code; the connection is barred"
                                     : "refuse join: wrong code");
        return;
    }
    Game& game = it->second;
    if (game.joiner) {
        refuse_join(id, c, "That game already has two players.", "refuse join: game full");
        return;
    }
    game.joiner = id;
    c.game = *code;
    const ConnectionId host_id = game.host;
    // The host is always a live connection, because end leaves the game before it erases a
    // connection.
    Connection& host = *find(host_id);
    log(c, "join " + game_name(game.number));
    log(host, "pair " + game_name(game.number) + " with " + c.peer.label);
    // The names are copied because a send_line that ends a connection erases it, and the
    // references to it would dangle.
    const std::string host_name = host.name;
    const std::string joiner_name = c.name;
    if (!joiner_name.empty()) send_line(host_id, "speak|You are playing with " + joiner_name + ".");
    send_line(host_id, "joined");
    if (!host_name.empty()) send_line(id, "speak|You are playing with " + host_name + ".");
}

void Lobby::refuse_join(ConnectionId id, Connection& c, std::string_view text,
                        std::string_view event) {
    log(c, event);
    if (send_line(id, "message|" + std::string(text) + "|Join Game."))
        send_line(id, main_menu_line);
}

void Lobby::tell_code(ConnectionId id, Connection& c) {
    if (!c.game) {
        send_line(id, "speak|You have no game open.");
        return;
    }
    send_line(id, "speak|Your game code is " + std::to_string(*c.game) + ".");
}

// A player in a game has the quit logged by leave_game, with the game's name; the menu line
// follows either way.
void Lobby::quit(ConnectionId id, Connection& c) {
    if (c.game)
        leave_game(id, c, "quit");
    else
        log(c, "quit");
    send_line(id, main_menu_line);
}

void Lobby::take_name(ConnectionId id, Connection& c, std::string_view answer) {
    // player_name shapes the answer within max_name characters; an empty result means the player
    // goes without a name.
    c.name = player_name(answer, limits_.max_name);
    send_line(id,
              c.name.empty() ? "speak|You play without a name." : "speak|Welcome, " + c.name + ".");
}

void Lobby::relay(ConnectionId id, std::string_view line, Time now) {
    const std::optional<ConnectionId> other = partner_of(id);
    Connection* partner = other ? find(*other) : nullptr;
    // A relayed line from a player with no game, or whose partner is gone, is dropped without
    // reply.
    if (!partner) return;        // nobody to hear it
    partner->last_active = now;  // a player who waits for the friend's move is not idle
    // "send  move e4" reaches the partner as "move e4".
    send_line(*other, without_leading_blanks(line.substr(relay_word.size())));
}

void Lobby::leave_game(ConnectionId id, Connection& c, std::string_view event) {
    if (!c.game) return;
    auto it = games_.find(*c.game);
    // The game is copied and the code reset before the erase, and the partner's code is reset too,
    // so neither side can leave this game again.
    c.game.reset();
    const Game game = it->second;
    games_.erase(it);
    log(c, std::string(event) + " " + game_name(game.number));
    const std::optional<ConnectionId> other = game.host == id ? game.joiner : game.host;
    if (Connection* partner = other ? find(*other) : nullptr) {
        partner->game.reset();
        send_line(*other, friend_quit_line);
    }
}

bool Lobby::send_line(ConnectionId to, std::string_view line) {
    Connection* c = find(to);
    if (!c) return false;
    const std::size_t size = line.size() + crlf.size();
    // If unsent is 10 bytes under max_output, a 10-byte line plus CR LF (12 bytes) goes over the
    // limit, and the connection is dropped rather than queued.
    if (c->unsent + size > limits_.max_output) {
        end(to, "drop: output not read", Closing::now);
        return false;
    }
    c->unsent += size;
    buffered_ += size;
    effects_.send(to, line);
    effects_.send(to, crlf);
    return true;
}

void Lobby::written(ConnectionId id, std::size_t bytes) {
    Connection* c = find(id);
    if (!c) return;
    // The clamp stops unsent and buffered_ from wrapping below zero if the network reports more
    // bytes than the lobby counted.
    bytes = std::min(bytes, c->unsent);
    c->unsent -= bytes;
    buffered_ -= bytes;
}

// Without a Closing value, end asks the network for no close, since the client already closed the
// connection.
void Lobby::dropped(ConnectionId id) { end(id, "drop: closed by the client", std::nullopt); }

void Lobby::end(ConnectionId id, std::string_view reason, std::optional<Closing> how) {
    Connection* c = find(id);
    if (!c) return;
    log(*c, reason);
    // Leaving the game while the connection still exists lets its partner hear "quit".
    leave_game(id, *c, "leave");
    buffered_ -= c->partial.size() + c->unsent;
    // check_at names the connection's single entry in checks_, so it can be erased without a
    // search.
    checks_.erase({c->check_at, id});
    if (auto n = per_address_.find(c->peer.address); n != per_address_.end() && --n->second == 0)
        per_address_.erase(n);
    connections_.erase(id);
    if (how) effects_.close(id, *how);
}

void Lobby::schedule(ConnectionId id, Connection& c, Time at) {
    c.check_at = at;
    checks_.emplace(at, id);
}

void Lobby::expire(Time now) {
    now_ = now;
    // Each due entry is removed before it is handled; a rescheduled connection gets a new, later
    // entry.
    while (!checks_.empty() && checks_.begin()->first <= now) {
        const ConnectionId id = checks_.begin()->second;
        checks_.erase(checks_.begin());
        // at() always finds the connection, because end erases a connection's checks_ entry along
        // with it.
        Connection& c = connections_.at(id);
        if (!c.identified) {
            end(id, "drop: no identifier line in time", Closing::now);
            continue;
        }
        // Each line moved the time-out later; the check is made again when it is due.
        if (const Time due = c.last_active + limits_.idle_time; due > now) {
            schedule(id, c, due);
            continue;
        }
        // If either send fails, send_line has already ended the connection, so no second end is
        // needed.
        if (send_line(id, "speak|You have been away too long.") && send_line(id, main_menu_line))
            end(id, "drop: idle", Closing::after_output);
    }
}

std::optional<Time> Lobby::next_deadline() const {
    if (checks_.empty()) return std::nullopt;
    return checks_.begin()->first;
}

void Lobby::shut_down() {
    effects_.log("closing: every client is told and closed");
    // No partner hears "quit": everyone hears that the server closes.
    games_.clear();
    std::vector<ConnectionId> ids;
    for (auto& [id, c] : connections_) {
        c.game.reset();
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());  // in the order of connecting
    for (ConnectionId id : ids) {
        const Connection* c = find(id);
        if (!c) continue;
        // A connection that never identified gets no message and is closed at once.
        if (!c->identified) {
            end(id, "drop: server closing", Closing::now);
        } else if (send_line(id, "speak|The game server is closing.") &&
                   send_line(id, main_menu_line)) {
            end(id, "drop: server closing", Closing::after_output);
        }
    }
}

// Closing the client that holds the most keeps the others' games going.
void Lobby::keep_within_budget() {
    // Each end subtracts that connection's partial and unsent bytes, so the loop removes the
    // largest holders until the total fits.
    while (buffered_ > limits_.max_buffered && !connections_.empty()) {
        auto most = std::max_element(connections_.begin(), connections_.end(),
                                     [](const auto& a, const auto& b) {
                                         return a.second.partial.size() + a.second.unsent <
                                                b.second.partial.size() + b.second.unsent;
                                     });
        end(most->first, "drop: the server holds too much for its clients", Closing::now);
    }
}

}  // namespace vorlan::server
