// The Debian packages that cpack makes from this build tree, read with dpkg-deb and lintian
// and never installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/install/installed_tree.hpp"
#include "vorlan/settings.hpp"
#include "vorlan/version.hpp"

namespace vorlan::test {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

std::string field(const std::filesystem::path& package, const std::string& name) {
    const Ran read = run({"dpkg-deb", "-f", package.string(), name});
    EXPECT_EQ(read.status, 0) << read.output;
    return read.output.substr(0, read.output.find_last_not_of('\n') + 1);
}

// The packages that the fixture make_packages had cpack write, by package name.
class Package : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::is_directory(VORLAN_PACKAGE_FOLDER))
            throw std::runtime_error("no packages in " + std::string(VORLAN_PACKAGE_FOLDER) +
                                     ": ctest makes them first (test make_packages)");
        for (const auto& entry : std::filesystem::directory_iterator(VORLAN_PACKAGE_FOLDER))
            if (entry.path().extension() == ".deb")
                packages_[field(entry.path(), "Package")] = entry.path();
    }
    static void TearDownTestSuite() { packages_.clear(); }

    static const std::filesystem::path& package(const std::string& name) {
        const auto found = packages_.find(name);
        if (found == packages_.end()) throw std::runtime_error("cpack made no package " + name);
        return found->second;
    }

    static std::map<std::string, std::filesystem::path> packages_;
};

std::map<std::string, std::filesystem::path> Package::packages_;

// The package's files, its folders left out, as "usr/games/vorlan". Each line of `dpkg-deb
// -c` is a long tar listing: the file's type and mode come first, its path last.
std::set<std::string> files_of(const std::filesystem::path& package) {
    const Ran listing = run({"dpkg-deb", "-c", package.string()});
    EXPECT_EQ(listing.status, 0) << listing.output;
    std::set<std::string> files;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> parts = words(line);
        if (parts.empty() || parts.front().starts_with('d')) continue;
        files.insert(parts.back().substr(parts.back().starts_with("./") ? 2 : 0));
    }
    return files;
}

// The package names of a Depends field, their versions left out.
std::vector<std::string> depended_on(const std::string& depends) {
    std::vector<std::string> names;
    std::istringstream entries(depends);
    for (std::string entry; std::getline(entries, entry, ',');) names.push_back(words(entry).at(0));
    return names;
}

bool names_one_of(const std::vector<std::string>& names, const std::vector<std::string>& prefixes) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const std::string& prefix) { return name.starts_with(prefix); });
    });
}

// The copyright and the changelog that Debian has in each package's documentation folder.
std::set<std::string> with_documents(const std::string& package, std::set<std::string> files) {
    files.insert("usr/share/doc/" + package + "/copyright");
    files.insert("usr/share/doc/" + package + "/changelog.gz");
    return files;
}

std::map<std::string, std::set<std::string>> expected_packages() {
    std::map<std::string, std::set<std::string>> packages = {
        {"vorlan", with_documents("vorlan",
                                  {
                                      "usr/games/vorlan",
                                      "usr/libexec/vorlan/vorlan",
                                      "usr/share/games/vorlan/" + std::string(settings::pack_file),
                                      "usr/share/applications/vorlan.desktop",
                                      "usr/share/icons/hicolor/scalable/apps/vorlan.svg",
                                      "usr/share/metainfo/vorlan.metainfo.xml",
                                      "usr/share/man/man6/vorlan.6.gz",
                                  })},
        {"vorlan-tools", with_documents("vorlan-tools",
                                        {
                                            "usr/bin/mkpack",
                                            "usr/bin/savegame-tool",
                                            "usr/bin/ai-probe",
                                            "usr/share/man/man1/mkpack.1.gz",
                                            "usr/share/man/man1/savegame-tool.1.gz",
                                            "usr/share/man/man1/ai-probe.1.gz",
                                        })},
    };
    // The game's message catalog of each language in po/.
    const std::filesystem::path catalogs = std::filesystem::path(VORLAN_SOURCE_DIR) / "po";
    if (std::filesystem::is_directory(catalogs)) {
        for (const auto& entry : std::filesystem::directory_iterator(catalogs)) {
            if (entry.path().extension() != ".po") continue;
            packages["vorlan"].insert("usr/share/locale/" + entry.path().stem().string() +
                                      "/LC_MESSAGES/vorlan.mo");
        }
    }
    if (VORLAN_WITH_SERVER) {
        packages["vorlan-server"] =
            with_documents("vorlan-server", {
                                                "usr/sbin/vorlan-server",
                                                "usr/lib/systemd/system/vorlan-server.service",
                                                "usr/share/man/man8/vorlan-server.8.gz",
                                            });
    }
    return packages;
}

// Each package holds its programs, data and documents, and nothing of the tests,
// benchmarks or of another package; none carries a lintian override.
TEST_F(Package, EachHoldsItsOwnFiles) {
    const auto expected = expected_packages();
    std::set<std::string> made;
    for (const auto& [name, path] : packages_) made.insert(name);
    std::set<std::string> names;
    for (const auto& [name, files] : expected) names.insert(name);
    ASSERT_EQ(made, names);
    for (const auto& [name, files] : expected) EXPECT_EQ(files_of(package(name)), files) << name;
}

// The dependencies are those dpkg-shlibdeps found for the libraries each package's programs
// link: the game's window, sound and speech, and none of them for the server and the tools,
// which a headless machine installs. Only the server has maintainer scripts, for its
// systemd unit.
TEST_F(Package, DependOnWhatTheirProgramsLink) {
    const std::vector<std::string> desktop_libraries = {
        "libwx",  "libgtk",     "libgdk",    "libatk",   "libatspi", "libx11",   "libxtst",
        "libsdl", "libspeechd", "libasound", "libpulse", "libcairo", "libpango", "libbrlapi"};

    const std::string game_depends = field(package("vorlan"), "Depends");
    for (const std::string library :
         {"libwxgtk3.2-", "libsodium", "libssl", "libspeechd", "libsdl2-mixer-"})
        EXPECT_TRUE(names_one_of(depended_on(game_depends), {library}))
            << library << " is not in Depends: " << game_depends;
    EXPECT_EQ(field(package("vorlan"), "Section"), "games");
    EXPECT_EQ(field(package("vorlan"), "Recommends"), "speech-dispatcher");
    EXPECT_EQ(field(package("vorlan"), "Suggests"), "brltty");

    struct Headless {
        std::string package, section, library;
    };
    std::vector<Headless> headless = {{"vorlan-tools", "utils", "libsodium"}};
    if (VORLAN_WITH_SERVER) headless.push_back({"vorlan-server", "net", "libsodium"});
    for (const Headless& expected : headless) {
        const std::string depends = field(package(expected.package), "Depends");
        EXPECT_TRUE(names_one_of(depended_on(depends), {expected.library}))
            << expected.package << ": " << depends;
        EXPECT_FALSE(names_one_of(depended_on(depends), desktop_libraries))
            << expected.package << ": " << depends;
        EXPECT_EQ(field(package(expected.package), "Section"), expected.section);
    }

    for (const auto& [name, path] : packages_) {
        EXPECT_EQ(field(path, "Version"), version) << name;
        const TempDir control("vorlan-control");
        const Ran extract = run({"dpkg-deb", "-e", path.string(), control.path().string()});
        ASSERT_EQ(extract.status, 0) << extract.output;
        std::set<std::string> members;
        for (const auto& entry : std::filesystem::directory_iterator(control.path()))
            members.insert(entry.path().filename().string());
        std::set<std::string> expected = {"control", "md5sums"};
        if (name == "vorlan-server") expected.insert({"postinst", "prerm", "postrm"});
        EXPECT_EQ(members, expected) << name;
    }
}

// Debian's own checks, overrides ignored, find no error and no warning in any package, each
// alone or with the others.
TEST_F(Package, LintianFindsNoErrorOrWarning) {
    if (run({"sh", "-c", "command -v lintian"}).status != 0)
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps installs it)";
    std::vector<std::string> lintian = {"lintian", "--no-override", "--fail-on", "error,warning"};
    for (const auto& [name, path] : packages_) lintian.push_back(path.string());
    const Ran checked = run(lintian);
    EXPECT_EQ(checked.status, 0) << checked.output;
    std::vector<std::string> faults;
    std::istringstream lines(checked.output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("E: ") || line.starts_with("W: ")) faults.push_back(line);
    EXPECT_TRUE(faults.empty()) << checked.output;
}

}  // namespace
}  // namespace vorlan::test
