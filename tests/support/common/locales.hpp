// Locales that a test needs, compiled with localedef into a folder of the build tree, so that
// no locale has to be installed on the machine: point LOCPATH at the folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlan::test {

// The folder (for LOCPATH) that holds the locale `name` ("ru_RU.UTF-8"), compiled from the
// system's locale sources on first use. Throws std::runtime_error when it cannot be made.
std::filesystem::path generated_locale(const std::string& name);

// LOCPATH pointed at it, LC_ALL set to `name` and LANGUAGE emptied, as "NAME=value" lines
// for a child's environment.
std::vector<std::string> locale_environment(const std::string& name);

}  // namespace vorlan::test
