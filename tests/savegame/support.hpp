// Helpers shared by the saved-game tests.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/saved_game.hpp"
#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan::savegame {
// Shows values as JSON in failure messages.
void PrintTo(const Value& value, std::ostream* out);
}  // namespace vorlan::savegame

namespace vorlan::savegame::test {

// The shared test helpers, reached as test:: from the saved-game tests too.
using vorlan::test::read_file;
using vorlan::test::TempDir;
using vorlan::test::write_file;

// "80 04 2E" -> the three bytes; "\"size\"" -> its four letters; blanks and commas are ignored.
std::string from_hex(std::string_view hex);
std::string to_hex(std::string_view bytes);

// A whole stream around `body` (which ends with STOP): the protocol header, then the body
// in one frame, without the FRAME opcode when it is under 4 bytes.
std::string framed(std::string_view body);

// The rules record of the "english" variant.
RulesRecord english_rules();
// A new "english" game: player white, white to move, no moves.
SavedGame new_english_game();

std::string repeated(std::string_view text, std::size_t times);
// A stream of at most `size` bytes: the protocol header, `start`, then `unit` over and over.
std::string flood(std::string_view start, std::string_view unit, std::size_t size);
// A saved game on a board of one square whose move list is `moves`, the bytes of a list.
// Memo indexes 0 to 6 are taken (5 is the text "."); `moves` takes them on from 7.
std::string one_square_game(std::string_view moves);

// Files of about 10 MB for a reader: floods that ask it for more than a saved game needs,
// which it refuses, and saved games that come as close to its limits as a file can. Each
// is made when asked for, so that the caller holds one at a time.
struct HostileFile {
    std::string name;
    std::function<std::string()> stream;
    bool readable;
};
std::vector<HostileFile> hostile_files();

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
    // The program's own peak resident memory, in KiB; run_measured() alone takes it.
    long peak_kib = 0;
};
// Runs `command` (already quoted for the shell) with `input` on its standard input.
RunResult run(const std::string& command, std::string_view input, const test::TempDir& scratch);
// Runs the program `argv` itself, standard input and output empty, and takes its peak
// resident memory from the system's accounting of that process when it has ended. That
// peak counts at least what this process holds when it starts the program.
RunResult run_measured(const std::vector<std::string>& argv, const test::TempDir& scratch);
std::string quoted(const std::filesystem::path& path);

}  // namespace vorlan::savegame::test
