#pragma once

#include <string>

namespace vorlan {

// Takes the player's language from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and
// opens the game's catalogs: the build tree's when the program runs from the build tree,
// else the installed ones. Numbers, files and lines keep the C locale's form (LC_NUMERIC
// stays "C").
void use_player_language();

// The folder of the catalogs that use_player_language() opens.
std::string catalog_folder();

// The language of the catalog in use, as a language tag ("ru", "pt-BR"); "en" when the
// texts are the English ones.
std::string texts_language();

}  // namespace vorlan
