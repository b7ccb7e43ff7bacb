// The Debian package that cpack makes from this build tree, read with dpkg-deb and never
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/install/installed_tree.hpp"
#include "vorlan/settings.hpp"

namespace vorlan::test {
namespace {

// The one .deb that cpack wrote into `folder`.
std::filesystem::path make_package(const TempDir& folder) {
    const Ran cpack = run({VORLAN_CPACK, "-G", "DEB", "-B", folder.path().string(), "--config",
                           std::string(VORLAN_BUILD_TREE) + "/CPackConfig.cmake"});
    if (cpack.status != 0) throw std::runtime_error("cpack failed:\n" + cpack.output);
    std::vector<std::filesystem::path> packages;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".deb") packages.push_back(entry.path());
    if (packages.size() != 1) throw std::runtime_error("cpack wrote no single .deb");
    return packages.front();
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

// The package's files, its folders left out, as "usr/bin/vorlan". Each line of `dpkg-deb -c`
// is a long tar listing: the file's type and mode come first, its path last.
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

std::string field(const std::filesystem::path& package, const std::string& name) {
    const Ran read = run({"dpkg-deb", "-f", package.string(), name});
    EXPECT_EQ(read.status, 0) << read.output;
    return read.output.substr(0, read.output.find_last_not_of('\n') + 1);
}

// The package names of a Depends field, their versions left out.
std::vector<std::string> depended_on(const std::string& depends) {
    std::vector<std::string> names;
    std::istringstream entries(depends);
    for (std::string entry; std::getline(entries, entry, ',');) names.push_back(words(entry).at(0));
    return names;
}

std::set<std::string> expected_files() {
    std::set<std::string> files = {
        "usr/bin/vorlan",
        "usr/bin/mkpack",
        "usr/bin/savegame-tool",
        "usr/bin/ai-probe",
        "usr/libexec/vorlan/vorlan",
        "usr/share/vorlan/" + std::string(settings::pack_file),
        "usr/share/applications/vorlan.desktop",
        "usr/share/icons/hicolor/scalable/apps/vorlan.svg",
        "usr/share/metainfo/vorlan.metainfo.xml",
    };
    // The catalogs: VORLAN_LANGUAGES is the list of po/LINGUAS, separated by ";".
    std::istringstream languages(VORLAN_LANGUAGES);
    for (std::string ll; std::getline(languages, ll, ';');)
        files.insert("usr/share/locale/" + ll + "/LC_MESSAGES/vorlan.mo");
    if (VORLAN_WITH_SERVER) {
        files.insert("usr/bin/vorlan-server");
        files.insert("usr/lib/systemd/system/vorlan-server.service");
    }
    return files;
}

// The programs, the pack and the desktop files, and nothing of the tests or benchmarks; its
// dependencies are those dpkg-shlibdeps found for the libraries the programs link; no
// maintainer script, so the server's unit is installed but never enabled.
TEST(Package, HoldsWhatIsInstalledAndDependsOnTheLibrariesLinked) {
    const TempDir folder("vorlan-package");
    const std::filesystem::path package = make_package(folder);
    EXPECT_EQ(package.filename().string().rfind("vorlan_", 0), 0u) << package;

    EXPECT_EQ(files_of(package), expected_files());

    EXPECT_EQ(field(package, "Package"), "vorlan");
    EXPECT_EQ(field(package, "Section"), "games");
    EXPECT_EQ(field(package, "Recommends"), "speech-dispatcher");
    const std::string depends = field(package, "Depends");
    const std::vector<std::string> names = depended_on(depends);
    for (const std::string library :
         {"libwxgtk3.2-", "libsodium", "libssl", "libspeechd", "libsdl2-mixer-"}) {
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string& name) { return name.starts_with(library); }))
            << library << " is not in Depends: " << depends;
    }

    const TempDir control("vorlan-control");
    const Ran extract = run({"dpkg-deb", "-e", package.string(), control.path().string()});
    ASSERT_EQ(extract.status, 0) << extract.output;
    std::set<std::string> members;
    for (const auto& entry : std::filesystem::directory_iterator(control.path()))
        members.insert(entry.path().filename().string());
    EXPECT_EQ(members, (std::set<std::string>{"control", "md5sums"}));
}

}  // namespace
}  // namespace vorlan::test
