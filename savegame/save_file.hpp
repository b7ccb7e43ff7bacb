// Saving a game to a file and loading one from a file.
#pragma once

#include <filesystem>

#include "savegame/saved_game.hpp"

namespace vorlan::savegame {

// Writes the game as one stream; an existing file is replaced only once the whole stream is
// on the disk, so a failed save leaves it as it was. Throws SavedGameError.
void save_game(const std::filesystem::path& path, const SavedGame& game);

// Writes `record` whole, values after the sixth included, once it has passed the record
// check of saved_game_from(); replaces an existing file as save_game() does. Throws
// SavedGameError.
void save_record(const std::filesystem::path& path, const Value& record);

// Reads the stream at the start of the file and checks its record. Throws SavedGameError.
SavedGame load_game(const std::filesystem::path& path);

}  // namespace vorlan::savegame
