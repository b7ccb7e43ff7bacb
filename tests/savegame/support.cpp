#include "tests/savegame/support.hpp"
#include "rules/variants.hpp"

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/common/files.hpp"
#include "tools/savegame-tool/json_value.hpp"

namespace vorlan::savegame {
void PrintTo(const Value& value, std::ostream* out) { *out << to_json(value).dump(); }
}  // namespace vorlan::savegame

namespace vorlan::savegame::test {

std::string from_hex(std::string_view hex) {
    std::string out;
    std::string digits;
    auto flush_digits = [&] {
        if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            out.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        }
        digits.clear();
    };
    for (std::size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == '"') {
            flush_digits();
            const std::size_t end = hex.find('"', i + 1);
            out += hex.substr(i + 1, end - i - 1);
            i = end;
        } else if (std::isxdigit(static_cast<unsigned char>(hex[i]))) {
            digits += hex[i];
        }
    }
    flush_digits();
    return out;
}

std::string to_hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

std::string framed(std::string_view body) {
    std::string out = from_hex("80 04");
    if (body.size() >= 4) {
        out += '\x95';
        for (int i = 0; i < 8; ++i) out += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    }
    out += body;
    return out;
}

RulesRecord english_rules() {
    return variant_record(0);
}

SavedGame new_english_game() {
    SavedGame game;
    game.gamemode = english_rules();
    game.board = {".b.b.b.b", "b.b.b.b.", ".b.b.b.b", "........",
                  "........", "w.w.w.w.", ".w.w.w.w", "w.w.w.w."};
    game.scores = {0, 0};
    game.wantturn = true;
    game.turn = Turn::white;
    return game;
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

RunResult run(const std::string& command, std::string_view input, const fixture::TempDir& scratch) {
    const auto in = scratch / "run.in", out = scratch / "run.out", err = scratch / "run.err";
    fixture::write_file(in, input);
    const int status = std::system(
        (command + " <" + quoted(in) + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = fixture::read_file(out);
    result.err = fixture::read_file(err);
    return result;
}

}  // namespace vorlan::savegame::test
