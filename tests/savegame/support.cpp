/*
 * Helpers shared by the savegame tests: hex notation, expected framing, reference games, builders
 * of flood and hostile streams, and two ways to run another program. from_hex and to_hex let tests
 * write streams compactly and compare readable bytes, and framed reproduces the header and single
 * frame the writer gives a small stream. flood and one_square_game produce the raw streams that
 * hostile_files and the reader tests feed in. run passes input and output through files in a
 * scratch directory by way of the shell. run_measured spawns a program directly and reports its
 * exit code, its error output and its peak memory.
 */
#include "tests/savegame/support.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "rules/variants.hpp"
#include "tests/support/common/files.hpp"
#include "tools/savegame-tool/json_value.hpp"

extern char** environ;

namespace vorlan::savegame {
// gtest finds PrintTo by lookup in Value's namespace, so failure messages show Values as JSON.
void PrintTo(const Value& value, std::ostream* out) { *out << to_json(value).dump(); }
}  // namespace vorlan::savegame

namespace vorlan::savegame::test {

// Hex digits of either case are paired in order, and other characters outside quotes, such as
// spaces, are skipped. Text between double quotes is copied as it is, so it cannot contain a
// quote.
std::string from_hex(std::string_view hex) {
    std::string out;
    std::string digits;
    auto flush_digits = [&] {
        // Digits are paired across spaces, so an odd count before a quote or at the end throws
        // std::invalid_argument.
        if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            out.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        }
        digits.clear();
    };
    for (std::size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == '"') {
            // Flushing first keeps pending digits ahead of the quoted text in the output.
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

// Gives upper-case pairs separated by single spaces; from_hex reads it back.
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
    // Bodies shorter than 4 bytes get no frame. For example, a 6-byte body gets 95 06 00 00 00 00
    // 00 00 00 before it.
    if (body.size() >= 4) {
        out += '\x95';
        for (int i = 0; i < 8; ++i) out += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    }
    out += body;
    return out;
}

// variant_record(0) supplies the rules that the tests call English.
RulesRecord english_rules() { return variant_record(0); }

SavedGame new_english_game() {
    SavedGame game;
    game.gamemode = english_rules();
    // Black fills the top three rows and white the bottom three, on alternating squares.
    game.board = {".b.b.b.b", "b.b.b.b.", ".b.b.b.b", "........",
                  "........", "w.w.w.w.", ".w.w.w.w", "w.w.w.w."};
    game.scores = {0, 0};
    game.wantturn = true;
    game.turn = Turn::white;
    return game;
}

// Wraps the path in single quotes for the shell command built in run.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    // Reserving once avoids regrowth while large hostile inputs are built.
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::string flood(std::string_view start, std::string_view unit, std::size_t size) {
    std::string stream = from_hex("80 04");
    stream += start;
    while (stream.size() + unit.size() <= size) stream += unit;
    return stream;
}

std::string one_square_game(std::string_view moves) {
    // The record, MARK; the rules {"size": 1}; the board [["."]]; the scores; wantturn.
    return from_hex(
               "80 04 5D 94 28  7D 94 8C 04 \"size\" 94 4B 01 73"
               "5D 94 5D 94 8C 01 \".\" 94 61 61  5D 94 28 4B 00 4B 00 65  88") +
           std::string(moves) + from_hex("88 65 2E");
}

std::vector<HostileFile> hostile_files() {
    // Each entry holds a name, a function that builds its bytes, and a flag. The flag is false for
    // the eight floods and true for the three complete games.
    constexpr std::size_t ten_mb = 10'000'000;
    const auto batches = [](std::string_view item, std::size_t count) {
        // Makes count groups, each a MARK, 1,000 copies of item, and an APPENDS.
        return repeated(from_hex("28") + repeated(item, 1000) + from_hex("65"), count);
    };
    return {
        {"EMPTY_LIST", [] { return flood("", from_hex("5D"), ten_mb); }, false},
        {"MARK", [] { return flood("", from_hex("28"), ten_mb); }, false},
        {"BINGET", [] { return flood(from_hex("8C 01 \"a\" 94"), from_hex("68 00"), ten_mb); },
         false},
        {"MEMOIZE", [] { return flood(from_hex("88"), from_hex("94"), ten_mb); }, false},
        {"FRAME", [] { return flood("", from_hex("95 00 00 00 00 00 00 00 00"), ten_mb); }, false},
        {"MARK and empty APPENDS", [] { return flood(from_hex("5D"), from_hex("28 65"), ten_mb); },
         false},
        {"booleans in batches",
         [=] { return flood(from_hex("5D 94"), batches(from_hex("88"), 1), ten_mb); }, false},
        {"one text", [] { return flood(from_hex("58 00 00 98 00"), "a", ten_mb); }, false},
        // A rules record of 150,000 entries in batches.
        {"150,000 rules",
         [] {
             std::string batches;
             // Keys run from 1,000,000 to 1,149,999, all seven digits as the 8C 07 prefix needs,
             // and each value is 1.
             for (int i = 0; i < 150'000; ++i) {
                 const std::string key = std::to_string(1'000'000 + i);
                 // A MARK opens every thousandth entry and a SETITEMS closes it. 150,000 is a
                 // multiple of 1,000, so the last batch is closed.
                 if (i % 1000 == 0) batches += from_hex("28");
                 batches += from_hex("8C 07") + key + from_hex("94 4B 01");
                 if (i % 1000 == 999) batches += from_hex("75");
             }
             // The moves list is empty. The batches are inserted just after the rules dictionary's
             // opcode and its MEMOIZE, which is the first 0x7D byte, so the existing "size"
             // SETITEM follows them.
             std::string game = one_square_game(from_hex("5D 94"));
             // In place of the rules {"size": 1}: the batches, then "size" by SETITEM.
             return game.replace(game.find('\x7D') + 2, 0, batches);
         },
         true},
        // Moves ".", each a reference to the board's text.
        {"280,000 moves",
         [=] { return one_square_game(from_hex("5D 94") + batches(from_hex("68 05"), 280)); },
         true},
        // A move of 1 MiB, each byte written as \u0001 in JSON, and 6 references to it.
        {"7 moves of 1 MiB",
         [] {
             // The text is memoized at index 8 and referenced six times, giving seven moves. At
             // six JSON characters per byte that is 7 × 6 × 1,048,576, about 42 MiB of output.
             return one_square_game(from_hex("5D 94 28 58 00 00 10 00") +
                                    std::string(1 << 20, '\x01') + from_hex("94") +
                                    repeated(from_hex("68 08"), 6) + from_hex("65"));
         },
         true},
    };
}

RunResult run(const std::string& command, std::string_view input, const test::TempDir& scratch) {
    const auto in = scratch / "run.in", out = scratch / "run.out", err = scratch / "run.err";
    test::write_file(in, input);
    // std::system runs the command through the shell, so the command may hold its own arguments
    // and redirections.
    const int status = std::system(
        (command + " <" + quoted(in) + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
    RunResult result;
    // A program ended by a signal reports -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = test::read_file(out);
    result.err = test::read_file(err);
    return result;
}

RunResult run_measured(const std::vector<std::string>& argv, const test::TempDir& scratch) {
    const auto err = scratch / "run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin and stdout are /dev/null, and stderr goes to run.err, created or truncated.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn needs a null-terminated array. argv[0] must be a path, since posix_spawn does
    // not search PATH.
    pointers.push_back(nullptr);
    // The program's peak counts that of this process when it starts (the memory it is
    // started from): bring that down to what this process holds now, freed memory given
    // back.
    malloc_trim(0);
    // On Linux, writing 5 to clear_refs resets this process's peak resident size, so the child's
    // peak starts from the current size.
    std::ofstream("/proc/self/clear_refs") << "5";
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::system_error(spawned, std::generic_category(), argv[0]);

    int status = 0;
    rusage usage{};
    // wait4 is retried when a signal interrupts it, and any other error throws.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "wait4");
    }
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = test::read_file(err);
    // On Linux, ru_maxrss is in kibibytes and covers the waited-for child.
    result.peak_kib = usage.ru_maxrss;
    return result;
}

}  // namespace vorlan::savegame::test
