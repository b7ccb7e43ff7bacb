#include "savegame/save_file.hpp"

#include "savegame/replace_file.hpp"
#include "savegame/stream_reader.hpp"
#include "savegame/stream_writer.hpp"

namespace vorlan::savegame {

void save_game(const std::filesystem::path& path, const SavedGame& game) {
    replace_file(path, write_stream(to_value(game)));
}

SavedGame load_game(const std::filesystem::path& path) {
    return saved_game_from(read_stream_file(path));
}

}  // namespace vorlan::savegame
