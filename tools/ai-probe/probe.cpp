/*
 * Turns each JSON input line into one JSON answer line. run splits the stream into lines of at
 * most max_line bytes and passes the non-blank ones to answer. answer parses each with bounded
 * nesting, runs probe on it and turns any exception into an error object. probe checks the fields
 * through the read_ helpers, builds an AI from the depth, rules and board, and records the moves,
 * the evaluation, a timed choice of move and, on request, a perft count.
 */
#include "tools/ai-probe/probe.hpp"

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "ai/ai.hpp"
#include "json_input/bounded_parse.hpp"

namespace vorlan::probe {

namespace {

using nlohmann::ordered_json;

// A line is an object holding the board's rows of cells.
constexpr int max_depth = 3;

constexpr const char* rule_keys[] = {"size",         "men_move_backward", "men_capture_backward",
                                     "flying_kings", "max_capture",       "promotion_ends"};

bool is_rule_key(const std::string& key) {
    for (const char* k : rule_keys)
        if (key == k) return true;
    return false;
}

// An object is a rules record, kept in its order; keys the opponent does not read are left
// out. Any other value means that there is no rules record.
GameMode read_rules(const ordered_json& rules) {
    // A missing "rules" arrives here as null through value() in probe, so it too means no record.
    if (!rules.is_object()) return std::nullopt;
    RulesRecord record;
    for (const auto& [key, value] : rules.items()) {
        // This skip comes before the type check, so {"size": 8, "note": "x"} records only size and
        // does not fail on the text value.
        if (!is_rule_key(key)) continue;
        if (value.is_boolean())
            record.set(key, value.get<bool>());
        else if (value.is_number_integer())
            record.set(key, value.get<std::int64_t>());
        else
            throw std::invalid_argument("rules value of \"" + key +
                                        "\" is neither a boolean nor an integer");
    }
    return record;
}

Board read_board(const ordered_json& rows) {
    if (!rows.is_array()) throw std::invalid_argument("board is not an array of rows");
    Board board;
    for (const ordered_json& row : rows) {
        if (!row.is_array()) throw std::invalid_argument("board row is not an array");
        std::string cells;
        for (const ordered_json& cell : row) {
            // Each cell is one character, so a row ["b", "."] becomes the text "b." and an empty
            // row becomes an empty text.
            if (!cell.is_string() || cell.get_ref<const std::string&>().size() != 1)
                throw std::invalid_argument("board cell is not a one-character text");
            cells += cell.get_ref<const std::string&>();
        }
        board.push_back(cells);
    }
    return board;
}

char read_color(const ordered_json& color) {
    if (color == "w" || color == "b") return color.get_ref<const std::string&>()[0];
    throw std::invalid_argument("color is neither \"w\" nor \"b\"");
}

// A whole number from 0 to max_plies. A larger one, or a negative one, is refused rather
// than cut down to fit.
int read_count(const ordered_json& input, const char* key, int fallback) {
    if (!input.contains(key)) return fallback;
    const ordered_json& value = input[key];
    constexpr int most = max_plies;
    bool fits = false;
    // The parser stores a non-negative whole number as unsigned and a negative one as signed, so
    // each branch sees one kind, and a float or a text leaves fits false. With max_plies 64, the
    // value 64 passes, 65 and -1 are refused, and 5.0 is refused as a float.
    if (value.is_number_unsigned())
        fits = value.get<std::uint64_t>() <= std::uint64_t{most};
    else if (value.is_number_integer())
        fits = value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= most;
    if (!fits)
        throw std::invalid_argument(std::string(key) + " is not a whole number from 0 to " +
                                    std::to_string(most));
    return static_cast<int>(value.get<std::int64_t>());
}

ordered_json path_json(const MovePath& path) {
    ordered_json squares = ordered_json::array();
    for (const Square& sq : path) squares.push_back({sq.row, sq.col});
    return squares;
}

ordered_json probe(const ordered_json& input) {
    if (!input.is_object()) throw std::invalid_argument("input is not an object");
    AI ai(read_count(input, "depth", 5));
    ai.mode = read_rules(input.value("rules", ordered_json()));
    ai.board = read_board(input.at("board"));
    const char color = read_color(input.at("color"));

    ordered_json out;
    out["moves"] = ordered_json::array();
    for (const MovePath& m : ai.get_legal_moves(*ai.board, color))
        out["moves"].push_back(path_json(m));
    out["eval"] = ai.evaluate(*ai.board, color);
    // Only next_move is timed: listing the moves, the evaluation and perft fall outside "ms".
    const auto start = std::chrono::steady_clock::now();
    const std::optional<MovePath> best = ai.next_move(color);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    out["best"] = best ? path_json(*best) : ordered_json(nullptr);
    out["ms"] = took.count();
    if (input.contains("perft")) {
        const int depth = read_count(input, "perft", 0);
        out["perft"] = perft(ai, *ai.board, color, depth);
    }
    return out;
}

}  // namespace

// dump(-1) indents nothing and JSON escapes line ends inside texts, so the answer is always a
// single line.
std::string answer(const std::string& line) {
    ordered_json out;
    try {
        // Any std::exception from parsing or probing, such as at() on a missing "board", becomes
        // {"error": ...} and the run goes on to the next line.
        out = probe(json_input::parse(line, max_depth));
    } catch (const std::exception& e) {
        out = {{"error", e.what()}};
    }
    // A parse error quotes the bytes it read, which need not be UTF-8.
    return out.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void run(std::istream& in, std::ostream& out) {
    std::string line;
    bool too_long = false;
    const std::string too_long_error =
        "the line is longer than " + std::to_string(max_line) + " bytes";
    // An overlong line is answered with its error whatever it held. A line of only spaces, tabs
    // and carriage returns gets no answer. Each answer is flushed, so a caller waiting on one line
    // gets it at once.
    const auto answer_line = [&] {
        if (too_long)
            out << ordered_json{{"error", too_long_error}}.dump();
        else if (line.find_first_not_of(" \t\r") == std::string::npos)
            return;
        else
            out << answer(line);
        out << '\n' << std::flush;
    };
    // Bytes past max_line are dropped, but the line still ends at its newline. A 2 MiB line keeps
    // its first 1 MiB and gives one error, and the next line is read afresh.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') {
            answer_line();
            line.clear();
            too_long = false;
        } else if (line.size() < max_line) {
            line.push_back(static_cast<char>(c));
        } else {
            too_long = true;
        }
    }
    // Answers a last line that has no newline. Input ending in a newline leaves an empty line
    // here, which is skipped as blank.
    answer_line();
}

}  // namespace vorlan::probe
