#include "i18n/sentences.hpp"

#include <optional>
#include <span>
#include <vector>

namespace vorlan {

namespace {

using Args = std::vector<std::string_view>;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the slot of kind `kind` at the front of `text`, given the literal that
// follows it (`rest`, the end of the form when it is the last literal); 0 when none fits.
std::size_t slot_length(char kind, std::string_view text, std::string_view rest, bool last) {
    std::size_t n = 0;
    switch (kind) {
        case 's':  // a column letter and a row number of one or two digits
            if (text.empty() || !is_letter(text[0])) return 0;
            n = 1;
            while (n < text.size() && n < 3 && is_digit(text[n])) ++n;
            return n > 1 ? n : 0;
        case 'n':
            while (n < text.size() && n < 20 && is_digit(text[n])) ++n;
            return n;
        case 't':  // the rest of the text but the form's last literal
            if (!last || text.size() <= rest.size() || !text.ends_with(rest)) return 0;
            return text.size() - rest.size();
        default:
            return 0;
    }
}

// The slots' texts when `text` is `form` in English.
std::optional<Args> match(const Form& form, std::string_view text) {
    const std::string_view pattern = form.english;
    const std::string_view kinds = form.slots;
    Args args;
    std::size_t p = 0, t = 0;
    while (p < pattern.size()) {
        const std::size_t slot = pattern.find("%s", p);
        const std::string_view literal = pattern.substr(p, slot - p);
        if (text.substr(t, literal.size()) != literal) return std::nullopt;
        t += literal.size();
        if (slot == std::string_view::npos) break;
        p = slot + 2;
        if (args.size() >= kinds.size()) return std::nullopt;
        const std::size_t next = pattern.find("%s", p);
        const std::string_view rest = pattern.substr(p, next - p);
        const std::size_t n =
            slot_length(kinds[args.size()], text.substr(t), rest, next == std::string_view::npos);
        if (n == 0) return std::nullopt;
        args.push_back(text.substr(t, n));
        t += n;
    }
    if (t != text.size() || args.size() != kinds.size()) return std::nullopt;
    return args;
}

std::string fill_args(const char* pattern, const Args& args) {
    switch (args.size()) {
        case 0:
            return fill(pattern, {});
        case 1:
            return fill(pattern, {args[0]});
        case 2:
            return fill(pattern, {args[0], args[1]});
        default:
            return fill(pattern, {args[0], args[1], args[2]});
    }
}

// Every form that may come in English.
std::vector<std::span<const Form>> known_forms() {
    using namespace sentences;
    return {moved,
            {&promoted_at, 1},
            captures[0],
            captures[1],
            {&promoted_to_king, 1},
            captured,
            {&opponent_promotes, 1},
            opponent_captures,
            opponent_moves,
            {&you_lost, 1},
            {&prompt_aborted, 1},
            server_texts};
}

}  // namespace

std::string english(const Form& form, std::initializer_list<std::string_view> args) {
    return fill(form.english, args);
}

std::string local(const Form& form, std::initializer_list<std::string_view> args) {
    return fill(tr(form.english), args);
}

std::string translated(std::string_view text) {
    if (text.size() > max_known_text) return std::string(text);
    static const std::vector<std::span<const Form>> forms = known_forms();
    for (const std::span<const Form> group : forms)
        for (const Form& form : group)
            if (const std::optional<Args> args = match(form, text))
                return fill_args(tr(form.english), *args);
    return std::string(text);
}

}  // namespace vorlan
