// Fuzz target of the game server's lobby: a few connections connect, send any bytes, read
// or stall, drop, and time passes. Whatever they do, a relayed line reaches only the partner
// its sender had, what waits for a client stays within its bound, nothing is sent to a
// closed connection, and the bytes held are all given back once everyone has gone.
//
// The input is a list of records separated by NUL bytes: an action letter, a connection
// digit, then the action's bytes.
//   c  connect (the first byte picks one of three addresses)
//   l  send the bytes and LF         s  send the bytes as they are
//   r  send a relay line that names its sender
//   j  send "join" with one of the codes the lobby draws, or one it never does
//   p  stop or start reading         d  drop
//   t  let time pass (the first byte counts half-minutes)
//   q  shut down
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/lobby.hpp"

using namespace vorlan::server;

namespace {

using namespace std::chrono_literals;

constexpr int connection_slots = 4;
// Marks a relayed text; player_name() removes it, so no name can carry one.
constexpr char tag_mark = '\x01';

Limits fuzz_limits() {
    Limits limits;
    limits.max_line = 64;
    limits.max_output = 256;
    limits.max_buffered = 700;
    limits.max_connections = 3;
    limits.max_per_address = 2;
    limits.identify_time = 5s;
    limits.idle_time = 600s;
    limits.max_wrong_codes = 3;
    limits.bar_time = 120s;
    limits.guarded_addresses = 2;
    limits.max_name = 8;
    return limits;
}

void check(bool holds) {
    if (!holds) std::abort();
}

class Network final : public Effects {
  public:
    explicit Network(const Limits& limits) : limits_(limits) {}

    void send(ConnectionId to, std::string_view bytes) override {
        check(!closed_.contains(to));
        unacknowledged_[to] += bytes.size();
        check(unacknowledged_[to] <= limits_.max_output);
        for (std::size_t at = 0; (at = bytes.find(tag_mark, at)) != std::string_view::npos;) {
            const std::size_t end = bytes.find(tag_mark, at + 1);
            check(end != std::string_view::npos);  // a line arrives whole
            const std::string tag(bytes.substr(at, end + 1 - at));
            auto heard_by = hearer_.find(tag);
            check(heard_by != hearer_.end() && heard_by->second == to);
            hearer_.erase(heard_by);  // and once
            at = end + 1;
        }
    }
    void close(ConnectionId id, Closing) override {
        check(closed_.insert(id).second);
        unacknowledged_.erase(id);
    }
    void log(std::string_view) override {}

    // The relay line `tag` may reach `partner` only.
    void expect(const std::string& tag, std::optional<ConnectionId> partner) {
        if (partner) hearer_[tag] = *partner;
    }
    void acknowledge(Lobby& lobby) {
        for (auto& [id, bytes] : unacknowledged_) {
            if (stalled_.contains(id) || bytes == 0) continue;
            lobby.written(id, bytes);
            bytes = 0;
        }
    }
    void toggle_stall(ConnectionId id) {
        if (!stalled_.erase(id)) stalled_.insert(id);
    }
    bool closed(ConnectionId id) const { return closed_.contains(id); }

  private:
    Limits limits_;
    std::map<ConnectionId, std::size_t> unacknowledged_;
    std::map<std::string, ConnectionId> hearer_;
    std::set<ConnectionId> closed_;
    std::set<ConnectionId> stalled_;
};

std::vector<std::string_view> records(std::string_view input) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        out.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string without_tag_marks(std::string_view bytes) {
    std::string out(bytes);
    std::erase(out, tag_mark);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Limits limits = fuzz_limits();
    Network network(limits);
    // Three codes only, so that draws meet taken codes and games run out of them.
    Lobby lobby(
        limits, [draw = 0u](std::uint32_t) mutable { return draw++ % 3; }, network);
    Time now = Time{} + 24h;
    std::optional<ConnectionId> slots[connection_slots];
    ConnectionId next_id = 0;
    int relays = 0;

    for (std::string_view record : records({reinterpret_cast<const char*>(data), size})) {
        if (record.size() < 2) continue;
        const char action = record[0];
        std::optional<ConnectionId>& slot =
            slots[static_cast<unsigned char>(record[1]) % connection_slots];
        const std::string_view bytes = record.substr(2);
        const unsigned first = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
        if (slot && network.closed(*slot)) slot.reset();

        if (action == 'c' && !slot) {
            slot = ++next_id;
            const std::string address = "10.0.0." + std::to_string(first % 3);
            lobby.connected(*slot, {address, address + ":" + std::to_string(*slot)}, now);
        } else if (action == 't') {
            now += std::chrono::seconds(30 * (first % 64));
            lobby.expire(now);
        } else if (action == 'q') {
            lobby.shut_down();
        } else if (!slot) {
            continue;
        } else if (action == 'l' || action == 's') {
            lobby.received(*slot, without_tag_marks(bytes) + (action == 'l' ? "\n" : ""), now);
        } else if (action == 'r') {
            const std::string tag = tag_mark + std::to_string(++relays) + tag_mark;
            network.expect(tag, lobby.partner_of(*slot));
            lobby.received(*slot, "send speak|" + tag + "\n", now);
        } else if (action == 'j') {
            lobby.received(*slot, "join " + std::to_string(100000 + first % 4) + "\n", now);
        } else if (action == 'p') {
            network.toggle_stall(*slot);
        } else if (action == 'd') {
            lobby.dropped(*slot);
            slot.reset();
        }
        network.acknowledge(lobby);
        check(lobby.buffered() <= limits.max_buffered);
        if (lobby.connections() == 0) check(lobby.buffered() == 0 && lobby.games() == 0);
    }
    return 0;
}
