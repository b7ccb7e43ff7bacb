// The OGG files of tests/ui/platform/data and an in-memory asset source over them.
#pragma once

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/platform/sound_slots.hpp"

namespace vorlan::test {

// short.ogg lasts 50 ms, long.ogg 6 s.
platform::AssetBytes read_test_sound(const std::string& file);

// What the asset pack raises for a name it does not hold.
struct AssetMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds "sounds/short.ogg", "sounds/long.ogg", "sounds/ü.ogg" (short) and "sounds/broken.ogg"
// (not an OGG file), and records every name it is asked for.
class FakePack {
  public:
    FakePack();
    platform::AssetSource source();
    std::vector<std::string> asked() const;

  private:
    std::map<std::string, platform::AssetBytes> assets_;
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
};

}  // namespace vorlan::test
