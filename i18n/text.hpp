#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The player's texts through GNU gettext, in the catalog of the domain "vorlan". Each
// catalog text is UTF-8 whatever the locale's code set; without a catalog, the English given.
namespace vorlan {

inline constexpr const char* text_domain = "vorlan";

// A text marked for the catalog where it is written, translated where it is used.
constexpr const char* tr_mark(const char* english) { return english; }

// The text in the player's language.
const char* tr(const char* english);
// The same English word with two meanings: `context` tells them apart.
const char* tr_c(const char* context, const char* english);
// A counting text: the plural form for `n`.
const char* tr_n(const char* singular, const char* plural, unsigned long n);

// `pattern` with each "%s" replaced by the next of `args`, "%N$s" by the Nth (from 1) and
// "%%" by "%". A placeholder without an argument stays as written.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace vorlan
