/*
 * Sets up the game's texts from the environment's locale and reports the catalog's language.
 * use_player_language() takes every category from the environment, then puts numbers back to the C
 * form, and binds the text domain to the folder that catalog_folder() picks. That folder depends
 * on whether the running program sits under the build tree. texts_language() reads the tag from
 * the catalog's header entry.
 */
#include "i18n/language.hpp"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "i18n/text.hpp"
#include "vorlan/catalogs.hpp"

namespace vorlan {

namespace {

bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // The path is inside when every part of `folder` matches the start of `path`: "/a/b" holds
    // "/a/b/c" but not "/a/x".
    const auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

}  // namespace

std::string catalog_folder() {
    std::error_code error;
    // If the link cannot be read, `error` is set and the installed folder is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && inside(program, catalogs::build_tree)) return std::string(catalogs::build_folder);
    return std::string(catalogs::installed_folder);
}

void use_player_language() {
    std::setlocale(LC_ALL, "");
    // This must follow the first call, or a locale with a decimal comma would change how numbers
    // are read and written.
    std::setlocale(LC_NUMERIC, "C");
    ::bindtextdomain(text_domain, catalog_folder().c_str());
    ::bind_textdomain_codeset(text_domain, "UTF-8");
}

std::string texts_language() {
    // The header entry of the catalog in use names its language; no catalog, no header.
    const std::string_view header = ::dgettext(text_domain, "");
    constexpr std::string_view key = "\nLanguage: ";
    // The leading "\n" lets the key match even when "Language:" is the header's first line.
    const std::string with_start = "\n" + std::string(header);
    const std::size_t at = with_start.find(key);
    if (at == std::string::npos) return "en";
    std::string tag;
    for (std::size_t i = at + key.size(); i < with_start.size() && tag.size() < 16; ++i) {
        const char c = with_start[i];
        // "pt_BR" becomes "pt-BR"; the tag stops at any other character and at 16 characters.
        if (c == '_' || c == '-')
            tag += '-';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            tag += c;
        else
            break;
    }
    return tag.empty() ? "en" : tag;
}

}  // namespace vorlan
