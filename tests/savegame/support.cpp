#include "tests/savegame/support.hpp"
#include "rules/variants.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "tests/support/common/files.hpp"
#include "tools/savegame-tool/json_value.hpp"

extern char** environ;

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

std::string flood(std::string_view start, std::string_view unit, std::size_t size) {
    std::string stream = from_hex("80 04");
    stream += start;
    while (stream.size() + unit.size() <= size) stream += unit;
    return stream;
}

std::string one_square_game(std::string_view moves) {
    // The record, MARK; the rules {"size": 1}; the board [["."]]; the scores; wantturn.
    return from_hex("80 04 5D 94 28  7D 94 8C 04 \"size\" 94 4B 01 73"
                    "5D 94 5D 94 8C 01 \".\" 94 61 61  5D 94 28 4B 00 4B 00 65  88") +
           std::string(moves) + from_hex("88 65 2E");
}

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

RunResult run_measured(const std::vector<std::string>& argv, const fixture::TempDir& scratch) {
    const auto out = scratch / "run.out", err = scratch / "run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::system_error(spawned, std::generic_category(), argv[0]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "wait4");
    }
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = fixture::read_file(out);
    result.err = fixture::read_file(err);
    result.peak_kib = usage.ru_maxrss;
    return result;
}

}  // namespace vorlan::savegame::test
