// What saving and loading a game can fail with. Every failure is a SavedGameError.
#pragma once

#include <stdexcept>
#include <string>

namespace vorlan::savegame {

struct SavedGameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The bytes are not a stream this reader accepts, or a value cannot be written as one.
struct StreamError : SavedGameError {
    using SavedGameError::SavedGameError;
};

// The stream holds no saved game of the right shape, or the state holds no whole game.
struct RecordError : SavedGameError {
    using SavedGameError::SavedGameError;
};

// The file could not be opened, read, written or put in place.
struct FileError : SavedGameError {
    using SavedGameError::SavedGameError;
};

}  // namespace vorlan::savegame
