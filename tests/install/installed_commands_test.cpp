// The commands installed on a player's or an administrator's PATH: each answers --help and
// --version, and each has a manual page that man reads without a warning.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/installed_tree.hpp"
#include "tests/support/common/files.hpp"
#include "vorlan/version.hpp"

namespace vorlan::test {
namespace {

struct Command {
    std::string program;  // under the prefix
    std::string manual;   // under the prefix's share/man
};

const Command commands[] = {
    {"games/vorlan", "man6/vorlan.6.gz"},   {"sbin/vorlan-server", "man8/vorlan-server.8.gz"},
    {"bin/mkpack", "man1/mkpack.1.gz"},     {"bin/savegame-tool", "man1/savegame-tool.1.gz"},
    {"bin/ai-probe", "man1/ai-probe.1.gz"},
};

std::string name_of(const Command& command) {
    return std::filesystem::path(command.program).filename().string();
}

// The program's answer to `argument`, run alone on its command line.
Ran answer(const InstalledTree& tree, const Command& command, const std::string& argument) {
    return run({(tree / command.program).string(), argument});
}

// The game takes no options: the window is its whole interface.
TEST(InstalledCommands, AnswerHelpAndVersion) {
    const InstalledTree tree;
    for (const Command& command : commands) {
        if (name_of(command) == "vorlan") continue;
        const Ran help = answer(tree, command, "--help");
        EXPECT_EQ(help.status, 0) << command.program << ": " << help.output;
        EXPECT_NE(help.output.find("sage: " + name_of(command) + " "), std::string::npos)
            << help.output;
        EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;

        const Ran version = answer(tree, command, "--version");
        EXPECT_EQ(version.status, 0) << command.program;
        EXPECT_EQ(version.output, name_of(command) + " " + std::string(vorlan::version) + "\n");
    }
}

// The page as man formats it for a terminal of 80 columns, its warnings on; lintian reads
// the pages so. What lexgrog takes as its name line is what whatis and apropos list.
TEST(InstalledCommands, ManualPagesHaveTheirSectionsAndReadWithoutWarnings) {
    const InstalledTree tree;
    for (const Command& command : commands) {
        const std::filesystem::path page = tree / ("share/man/" + command.manual);
        ASSERT_TRUE(std::filesystem::is_regular_file(page)) << page;
        const Ran formatted =
            run({"sh", "-c",
                 "MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z \"$0\" "
                 ">/dev/null",
                 page.string()});
        EXPECT_EQ(formatted.status, 0) << page;
        EXPECT_EQ(formatted.output, "") << page;

        const Ran whatis = run({"lexgrog", page.string()});
        EXPECT_EQ(whatis.status, 0) << whatis.output;
        EXPECT_NE(whatis.output.find("\"" + name_of(command) + " - "), std::string::npos)
            << whatis.output;

        const std::string source = run({"zcat", page.string()}).output;
        for (const char* section :
             {"NAME", "SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "FILES", "EXAMPLES"})
            EXPECT_NE(source.find("\n.SH " + std::string(section) + "\n"), std::string::npos)
                << command.manual << " has no " << section;
    }
}

// The keys of the README's table of the board, each split at " / ".
std::vector<std::string> readme_board_keys() {
    const std::string readme = read_file(std::string(VORLAN_SOURCE_DIR) + "/README.md");
    std::istringstream lines(readme.substr(readme.find("On the board")));
    std::vector<std::string> keys;
    std::string line;
    while (std::getline(lines, line) && !line.starts_with("|")) {
    }
    for (std::getline(lines, line); std::getline(lines, line) && line.starts_with("| ");) {
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        for (std::size_t start = 0; start <= cell.size();) {
            const std::size_t end = std::min(cell.find(" / ", start), cell.size());
            keys.push_back(cell.substr(start, end - start));
            start = end + 3;
        }
    }
    return keys;
}

// The words of the tags of the page's lists (the line after each .TP), its macro left out.
std::set<std::string> listed_words(const std::string& source) {
    std::set<std::string> words;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (line != ".TP" || !std::getline(lines, line)) continue;
        std::istringstream tag(line.substr(line.find(' ') + 1));
        for (std::string word; tag >> word;) {
            std::erase_if(word, [](char c) { return c == '"' || c == ','; });
            words.insert(word);
        }
    }
    return words;
}

TEST(InstalledCommands, GamePageNamesEveryKeyOfTheBoard) {
    const InstalledTree tree;
    const std::string source = run({"zcat", (tree / "share/man/man6/vorlan.6.gz").string()}).output;
    const std::set<std::string> listed = listed_words(source);
    const std::vector<std::string> keys = readme_board_keys();
    ASSERT_GT(keys.size(), 10u);
    for (const std::string& key : keys) EXPECT_TRUE(listed.contains(key)) << key;
}

}  // namespace
}  // namespace vorlan::test
