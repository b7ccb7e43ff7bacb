// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes. Each test gets its own, so tests can run side by side.
#pragma once

#include <filesystem>
#include <string_view>

namespace vorlan::test {

class TempDir {
  public:
    // The folder's name is `prefix`, a dash and six random characters.
    explicit TempDir(std::string_view prefix = "vorlan-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace vorlan::test
