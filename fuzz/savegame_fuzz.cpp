// Fuzz target of the stream reader: any bytes are read or refused with a StreamError, and
// whatever is read is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "savegame/errors.hpp"
#include "savegame/saved_game.hpp"
#include "savegame/stream_reader.hpp"
#include "savegame/stream_writer.hpp"

using namespace vorlan::savegame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value value;
    try {
        value = read_stream(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const StreamError&) {
        return 0;
    }
    if (read_stream(write_stream(value)) != value) std::abort();
    try {
        saved_game_from(value);
    } catch (const RecordError&) {
    }
    return 0;
}
