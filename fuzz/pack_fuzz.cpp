// Fuzz target of the pack reader: any file opens or is refused with the pack's own error,
// and every name then loads or fails with one; two spellings of one name agree.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "fuzz/pack_fuzz_keys.hpp"
#include "fuzz/temp_file.hpp"
#include "pack/secure_pack.hpp"

using namespace vorlan;

namespace {

std::optional<pack::Bytes> try_load(pack::SecurePack& pack, std::string_view name) {
    try {
        const pack::SharedBytes bytes = pack.load(name);
        if (!bytes) std::abort();
        return *bytes;
    } catch (const pack::SecurePackError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::TempFile file("pack");
    file.write(data, size);
    std::unique_ptr<pack::SecurePack> pack;
    try {
        pack = pack::SecurePack::open_with_keys(file.path(), fuzz::pack_keys);
    } catch (const pack::SecurePackError&) {
        return 0;
    }
    std::array<std::optional<pack::Bytes>, fuzz::pack_names.size()> loaded;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const bool listed = pack->has(fuzz::pack_names[i]);
        loaded[i] = try_load(*pack, fuzz::pack_names[i]);
        if (loaded[i] && !listed) std::abort();
    }
    if (loaded.front() != loaded.back()) std::abort();
    return 0;
}
