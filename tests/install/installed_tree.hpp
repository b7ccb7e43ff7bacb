// What this build installs, installed into a fresh folder as `cmake --install BUILD
// --prefix FOLDER` does, and other programs run to their end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/common/temp_dir.hpp"

namespace vorlan::test {

struct Ran {
    int status = -1;
    // Standard output and standard error together.
    std::string output;
};

// Runs `argv`, argv[0] looked up in PATH, to its end.
Ran run(const std::vector<std::string>& argv);

class InstalledTree {
  public:
    // Throws std::runtime_error with cmake's output when the install fails.
    InstalledTree();

    const std::filesystem::path& prefix() const { return prefix_.path(); }
    std::filesystem::path operator/(std::string_view relative) const { return prefix_ / relative; }

  private:
    TempDir prefix_;
};

}  // namespace vorlan::test
