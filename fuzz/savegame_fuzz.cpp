// Fuzz target of the saved-game reader: any bytes are read or refused with a StreamError,
// whatever is read is written and read back unchanged, the record check passes or refuses
// it with a RecordError, and loading the same bytes from a file comes to the same end.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "fuzz/temp_file.hpp"
#include "savegame/errors.hpp"
#include "savegame/save_file.hpp"
#include "savegame/saved_game.hpp"
#include "savegame/stream_reader.hpp"
#include "savegame/stream_writer.hpp"

using namespace vorlan::savegame;

namespace {

std::optional<SavedGame> read_game(std::string_view bytes) {
    Value value;
    try {
        value = read_stream(bytes);
    } catch (const StreamError&) {
        return std::nullopt;
    }
    if (read_stream(write_stream(value)) != value) std::abort();
    try {
        return saved_game_from(value);
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

std::optional<SavedGame> load_file(const vorlan::fuzz::TempFile& file) {
    try {
        return load_game(file.path());
    } catch (const StreamError&) {
    } catch (const RecordError&) {
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vorlan::fuzz::TempFile file("savegame");
    const auto game = read_game(std::string_view(reinterpret_cast<const char*>(data), size));
    if (game && saved_game_from(read_stream(write_stream(to_value(*game)))) != *game) {
        std::abort();
    }
    file.write(data, size);
    if (load_file(file) != game) std::abort();
    return 0;
}
