// The options that every command of the project answers: --help prints its usage and
// --version its name and version, both on standard output.
#pragma once

#include <iostream>
#include <optional>
#include <string_view>

#include "vorlan/version.hpp"

namespace vorlan::tools {

// The exit status when `argument` is --help or --version, once answered; nothing for any
// other argument.
inline std::optional<int> answer_standard_option(std::string_view argument,
                                                 std::string_view program, std::string_view usage) {
    if (argument == "--help") {
        std::cout << usage << (usage.ends_with('\n') ? "" : "\n");
    } else if (argument == "--version") {
        std::cout << program << ' ' << version << '\n';
    } else {
        return std::nullopt;
    }
    return std::cout.flush() ? 0 : 1;
}

}  // namespace vorlan::tools
