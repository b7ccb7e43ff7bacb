// Key derivation, name normalization and name tokens: what writer and reader must compute alike.
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "pack/secure_pack.hpp"
#include "pack/unicode_lower.hpp"

namespace vorlan::pack {
namespace {

// scrypt cost: N = 16384, r = 8, p = 1 needs 16 MiB; the limit leaves OpenSSL room above that.
constexpr std::uint64_t SCRYPT_N = 16384;
constexpr std::uint64_t SCRYPT_R = 8;
constexpr std::uint64_t SCRYPT_P = 1;
// 64u << 20 is 64 MiB, four times the 128 · N · r = 128 · 16384 · 8 bytes (16 MiB) that these
// costs take.
constexpr std::uint64_t SCRYPT_MAX_MEMORY = 64u << 20;

}  // namespace

// One scrypt run gives 64 bytes that split into the two keys, so writer and reader get the same
// pair only from the same password and salt. An empty password is refused before any scrypt work.
DerivedKeys SecurePack::derive_keys(std::string_view password, const Salt& salt) {
    if (password.empty()) throw std::invalid_argument("Password must be a non-empty string.");
    std::array<std::uint8_t, 64> material{};
    // EVP_PBE_scrypt reports success with 1 and anything else is failure.
    if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), SCRYPT_N,
                       SCRYPT_R, SCRYPT_P, SCRYPT_MAX_MEMORY, material.data(),
                       material.size()) != 1) {
        throw std::runtime_error("scrypt key derivation failed.");
    }
    DerivedKeys keys{};
    // The first 32 bytes are the sealing key and the last 32 the index key; swapping them would
    // change every token and every blob's key.
    std::copy_n(material.begin(), 32, keys.enc_key.begin());
    std::copy_n(material.begin() + 32, 32, keys.index_key.begin());
    return keys;
}

// "\Data\Img.PNG/" becomes "/Data/Img.PNG/", then "Data/Img.PNG", then "data/img.png". Only
// slashes at the ends go, so an inner "a//b" stays. A name of nothing but slashes, or an empty
// one, gives "" before unicode_lower runs, so it never reaches the UTF-8 check.
std::string SecurePack::normalize_name(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');
    const auto first = text.find_first_not_of('/');
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of('/') - first + 1);
    return unicode_lower(text);
}

std::string SecurePack::name_token(std::string_view logical_name, const Key& index_key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digest_length = 0;
    if (HMAC(EVP_sha256(), index_key.data(), static_cast<int>(index_key.size()),
             reinterpret_cast<const unsigned char*>(logical_name.data()), logical_name.size(),
             digest.data(), &digest_length) == nullptr) {
        throw std::runtime_error("HMAC-SHA-256 failed.");
    }
    std::array<char, 2 * EVP_MAX_MD_SIZE + 1> hex{};
    // The buffer holds twice the longest digest plus the terminator that sodium_bin2hex writes.
    // For SHA-256 digest_length is 32, so 64 characters are returned without the terminator.
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest_length);
    return std::string(hex.data(), 2 * digest_length);
}

}  // namespace vorlan::pack
