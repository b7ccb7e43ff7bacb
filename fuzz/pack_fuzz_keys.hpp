// The fixed keys of the pack fuzz target and of its seed packs, in place of scrypt, and the
// names the target loads.
#pragma once

#include <array>
#include <numeric>
#include <string_view>

#include "pack/secure_pack.hpp"

namespace vorlan::fuzz {

// Every salt gets the same keys: the salt feeds nothing but the key derivation.
inline pack::DerivedKeys pack_keys(const pack::Salt&) {
    pack::DerivedKeys keys{};
    std::iota(keys.enc_key.begin(), keys.enc_key.end(), std::uint8_t{1});
    std::iota(keys.index_key.begin(), keys.index_key.end(), std::uint8_t{101});
    return keys;
}

// The seed packs hold the first three; the last one normalizes like the first.
inline constexpr std::array<std::string_view, 4> pack_names{"sounds/tap.ogg", "sounds/move.ogg",
                                                            "sounds/empty.ogg", "/Sounds\\TAP.OGG"};

}  // namespace vorlan::fuzz
