/*
 * Looks texts up in the game's gettext domain and fills placeholders in patterns. tr_c builds the
 * context key that gettext uses. fill walks the pattern once, handling "%s" in order, "%N$s" by
 * number and "%%".
 */
#include "i18n/text.hpp"

#include <libintl.h>

#include <vector>

namespace vorlan {

const char* tr(const char* english) { return ::dgettext(text_domain, english); }

const char* tr_c(const char* context, const char* english) {
    // The catalog keys a text with context as "CONTEXT\004TEXT".
    const std::string key = std::string(context) + '\004' + english;
    const char* found = ::dgettext(text_domain, key.c_str());
    // When no translation exists, dgettext hands back the key's own pointer, so the bare English
    // is returned instead of the key with its context.
    return found == key.c_str() ? english : found;
}

const char* tr_n(const char* singular, const char* plural, unsigned long n) {
    return ::dngettext(text_domain, singular, plural, n);
}

namespace {

// The argument number of a "%N$s" at `at` (just after the '%'), and its length; 0 when none.
std::pair<std::size_t, std::size_t> positional(std::string_view pattern, std::size_t at) {
    std::size_t i = at, n = 0;
    // At most two digits, so positions run from 1 to 99; "%0$s" is refused because n stays 0.
    while (i < pattern.size() && i - at < 2 && pattern[i] >= '0' && pattern[i] <= '9')
        n = n * 10 + static_cast<std::size_t>(pattern[i++] - '0');
    if (i == at || n == 0 || pattern.substr(i, 2) != "$s") return {0, 0};
    return {n, i + 2 - at};
}

}  // namespace

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> given(args);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '%' at the very end is copied as it is.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char c = pattern[i + 1];
        if (c == '%') {
            out += '%';
            ++i;
        } else if (c == 's' && next < given.size()) {
            out += given[next++];
            ++i;
        } else if (auto [n, length] = positional(pattern, i + 1); n > 0 && n <= given.size()) {
            out += given[n - 1];
            i += length;
        } else {
            // For an unknown placeholder, only the '%' is written here; the loop copies the
            // character after it on its next pass.
            out += '%';
        }
    }
    return out;
}

}  // namespace vorlan
