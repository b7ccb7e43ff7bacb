/*
 * Compiles a named locale with localedef into the test locale folder on first request and returns
 * that folder, or environment lines that point a child at it.
 */
#include "tests/support/common/locales.hpp"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace vorlan::test {

std::filesystem::path generated_locale(const std::string& name) {
    const std::filesystem::path folder = VORLAN_TEST_LOCALES;
    // A locale already made, by this process or another, is reused; its LC_CTYPE file marks it
    // complete.
    if (std::filesystem::exists(folder / name / "LC_CTYPE")) return folder;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        throw std::runtime_error("a locale name needs a code set: " + name);
    // Made aside and renamed into place, so that tests that start together never read a
    // locale half written.
    const std::filesystem::path aside = folder / (".making-" + std::to_string(::getpid()));
    std::filesystem::create_directories(aside);
    // The name splits at its first dot: "ru_RU.UTF-8" gives -i ru_RU -f UTF-8.
    const std::string command = "localedef -c -i " + name.substr(0, dot) + " -f " +
                                name.substr(dot + 1) + " '" + (aside / name).string() +
                                "' >/dev/null 2>&1";
    // The exit status is ignored; success is judged by the files that exist afterwards.
    std::system(command.c_str());
    std::error_code error;
    if (std::filesystem::exists(aside / name / "LC_CTYPE"))
        std::filesystem::rename(aside / name, folder / name, error);
    std::filesystem::remove_all(aside, error);
    if (!std::filesystem::exists(folder / name / "LC_CTYPE"))
        throw std::runtime_error("localedef could not make the locale " + name);
    return folder;
}

std::vector<std::string> locale_environment(const std::string& name) {
    // LANGUAGE is emptied so a value from the caller's environment cannot choose message
    // translations over LC_ALL.
    return {"LOCPATH=" + generated_locale(name).string(), "LC_ALL=" + name, "LANGUAGE="};
}

}  // namespace vorlan::test
