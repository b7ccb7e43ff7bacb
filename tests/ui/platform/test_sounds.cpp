/*
 * Supplies test sounds. read_test_sound loads a whole file in binary from the VORLAN_TEST_SOUNDS
 * directory. FakePack maps asset names to those bytes, and its source records each name asked for
 * under a mutex before looking it up.
 */
#include "tests/ui/platform/test_sounds.hpp"

#include <fstream>
#include <iterator>

namespace vorlan::test {

platform::AssetBytes read_test_sound(const std::string& file) {
    std::ifstream in(std::string(VORLAN_TEST_SOUNDS) + "/" + file, std::ios::binary);
    if (!in) throw std::runtime_error("missing test sound " + file);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

FakePack::FakePack()
    : assets_{{"sounds/short.ogg", read_test_sound("short.ogg")},
              {"sounds/long.ogg", read_test_sound("long.ogg")},
              {"sounds/\xc3\xbc.ogg", read_test_sound("short.ogg")},
              {"sounds/broken.ogg",
               std::make_shared<const std::vector<std::uint8_t>>(64, std::uint8_t{7})}} {}

platform::AssetSource FakePack::source() {
    return [this](std::string_view name) {
        // The name is recorded before the lookup, so names the pack lacks are counted too. assets_
        // is not changed after construction, so the lookup takes no lock.
        const std::string key(name);
        {
            std::lock_guard lock(mutex_);
            asked_.push_back(key);
        }
        const auto found = assets_.find(key);
        if (found == assets_.end()) throw AssetMissing("Asset not found: " + key);
        return found->second;
    };
}

std::vector<std::string> FakePack::asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

}  // namespace vorlan::test
