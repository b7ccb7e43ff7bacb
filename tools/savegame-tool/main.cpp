// savegame-tool read FILE   prints the saved game in FILE as one line of JSON
// savegame-tool write FILE  writes the JSON saved game on standard input to FILE
// savegame-tool --help | --version
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "savegame/save_file.hpp"
#include "savegame/stream_reader.hpp"
#include "tools/savegame-tool/json_value.hpp"
#include "tools/standard_options.hpp"

namespace {

using namespace vorlan::savegame;

// Each form of the game is let go once the next is made, and the JSON is written out as it
// is formed, so that no more than two forms are held at once.
int read_game(const char* path) {
    nlohmann::ordered_json json;
    {
        Value value;
        {
            const SavedGame game = load_game(path);
            value = to_value(game);
        }
        json = to_json(value);
    }
    std::cout << json << '\n';
    return std::cout.flush() ? 0 : 1;
}

// A saved game that the reader takes holds at most max_held_bytes; its JSON text, each
// character escaped at worst as six, stays well within eight times that.
constexpr std::size_t max_input = 8 * max_held_bytes;

// Standard input whole, or an error as soon as it is longer than any saved game.
std::string read_input() {
    std::string input;
    char chunk[1 << 16];
    while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
        input.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
        if (input.size() > max_input)
            throw std::length_error("the input is longer than " + std::to_string(max_input >> 20) +
                                    " MiB, more than any saved game");
    }
    return input;
}

int write_game(const char* path) {
    save_record(path, value_from_json_text(read_input()));
    return 0;
}

constexpr const char* USAGE =
    "usage: savegame-tool read FILE\n"
    "       savegame-tool write FILE < record.json\n"
    "       savegame-tool --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        if (const auto status =
                vorlan::tools::answer_standard_option(argv[1], "savegame-tool", USAGE))
            return *status;
    }
    const std::string_view command = argc == 3 ? argv[1] : "";
    if (command != "read" && command != "write") {
        std::cerr << USAGE;
        return 2;
    }
    try {
        return command == "read" ? read_game(argv[2]) : write_game(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "savegame-tool: " << error.what() << '\n';
        return 1;
    }
}
