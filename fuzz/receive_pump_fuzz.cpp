// Fuzz target of the receive pump with the readers of its lines (the game-state record and
// the rules record of the board line): any bytes from the server are carried out line by
// line without an exception escaping, the trace stays printable ASCII, and how the bytes
// are cut into reads changes nothing that is done.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "online/game_state_record.hpp"
#include "online/receive_pump.hpp"
#include "tests/online/fakes.hpp"

using namespace vorlan;

namespace {

struct Outcome {
    test::Log log;
    std::string state;
    bool closed = false;
};

std::string describe(const GameState& state) {
    Json out = Json::array();
    try {
        out.push_back(game_state_json(snapshot(state)));
    } catch (const UnsetField&) {
    }
    if (const GameMode gamemode = state.gamemode()) out.push_back(rules_json(*gamemode));
    out.push_back(state.mode() ? static_cast<int>(*state.mode()) : -1);
    out.push_back(state.wantturn() ? Json(*state.wantturn()) : Json());
    out.push_back(state.onlineturn() ? Json(*state.onlineturn()) : Json());
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void require_printable(const std::string& trace) {
    for (char ch : trace) {
        if (ch != '\n' && (ch < 0x20 || ch > 0x7E)) std::abort();
    }
}

// Hands the bytes over in reads of at most `read_size`, one tick each, then ticks until
// no whole line is left: each tick takes at least one line off the buffer.
Outcome pump_bytes(std::string_view bytes, std::size_t read_size) {
    Outcome outcome;
    auto link = std::make_shared<test::FakeLink>(outcome.log);
    test::FakeWindow window(outcome.log);
    window.mode = test::english_rules();
    window.answers = {"an answer"};
    window.missing_sounds = {"missing.ogg"};
    GameState state;
    state.set_socket(link);
    std::ostringstream trace;
    ReceivePump pump(state, window, trace);
    pump.attach(link);
    for (std::size_t at = 0; at < bytes.size() && !link->closed; at += read_size) {
        link->reads.emplace_back(bytes.substr(at, read_size));
        pump.tick();
    }
    while (pump.buffer().find("\r\n") != std::string::npos) pump.tick();
    require_printable(trace.str());
    outcome.state = describe(state);
    outcome.closed = link->closed;
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome whole = pump_bytes(bytes, bytes.size() + 1);
    // A closed connection delivers nothing more, so only then may the cut matter.
    if (whole.closed) return 0;
    // The cut follows the input's length, so from input to input it falls elsewhere in a
    // line. A long input is cut into no more than about 64 reads: each tick traces the whole
    // partial line again, so more reads would make the run grow with the square of its length.
    const Outcome pieces = pump_bytes(bytes, 1 + size % 61 + size / 64);
    if (pieces.log != whole.log || pieces.state != whole.state) std::abort();
    return 0;
}
