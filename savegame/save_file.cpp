/*
 * Saving turns a record into stream bytes and hands them to replace_file; loading reads the file's
 * stream and checks its record.
 */
#include "savegame/save_file.hpp"

#include "savegame/replace_file.hpp"
#include "savegame/stream_reader.hpp"
#include "savegame/stream_writer.hpp"

namespace vorlan::savegame {

void save_game(const std::filesystem::path& path, const SavedGame& game) {
    replace_file(path, write_stream(to_value(game)));
}

void save_record(const std::filesystem::path& path, const Value& record) {
    (void)saved_game_from(record);
    replace_file(path, write_stream(record));
}

SavedGame load_game(const std::filesystem::path& path) {
    return saved_game_from(read_stream_file(path));
}

}  // namespace vorlan::savegame
