// Fuzz target of the JSON that savegame-tool write reads from its standard input: any text
// becomes a value or is refused with a JSON or value error; a value that passes the record
// check is written whole and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "savegame/errors.hpp"
#include "savegame/saved_game.hpp"
#include "savegame/stream_reader.hpp"
#include "savegame/stream_writer.hpp"
#include "tools/savegame-tool/json_value.hpp"

using namespace vorlan::savegame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value value;
    try {
        value = value_from_json_text(std::string_view(reinterpret_cast<const char*>(data), size));
        (void)saved_game_from(value);
    } catch (const nlohmann::ordered_json::exception&) {
        return 0;
    } catch (const JsonValueError&) {
        return 0;
    } catch (const RecordError&) {
        return 0;
    }
    std::string stream;
    try {
        stream = write_stream(value);
    } catch (const StreamError&) {
        return 0;  // an integer beyond 32 bits among the values after the sixth
    }
    if (read_stream(stream) != value) std::abort();
    return 0;
}
