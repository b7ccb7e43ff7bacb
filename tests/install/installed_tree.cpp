/*
 * Runs a command to its end, with its output gathered in a file inside a temporary folder. It
 * installs the build into a fresh prefix by running cmake.
 */
#include "tests/install/installed_tree.hpp"

#include <stdexcept>

#include "tests/support/common/files.hpp"
#include "tests/support/speech/child_process.hpp"

namespace vorlan::test {

Ran run(const std::vector<std::string>& argv) {
    const TempDir folder("vorlan-run");
    ChildOptions options;
    options.log = folder / "output";
    // The child writes both of its streams into the log file, which is read only after wait
    // returns.
    ChildProcess program(argv, options);
    const int status = program.wait();
    return {status, read_file(options.log)};
}

InstalledTree::InstalledTree() : prefix_("vorlan-prefix") {
    // VORLAN_CMAKE and VORLAN_BUILD_TREE are compile-time definitions.
    const Ran install =
        run({VORLAN_CMAKE, "--install", VORLAN_BUILD_TREE, "--prefix", prefix().string()});
    if (install.status != 0) throw std::runtime_error("cmake --install failed:\n" + install.output);
}

}  // namespace vorlan::test
