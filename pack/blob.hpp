// Sealing single assets: a random nonce, then libsodium's secretbox in its combined form.
#pragma once

#include <cstddef>
#include <span>

#include "pack/format.hpp"

namespace vorlan::pack {

// A blob is the nonce, the tag and the ciphertext.
inline constexpr std::size_t NONCE_LENGTH = 24;
inline constexpr std::size_t BLOB_OVERHEAD = NONCE_LENGTH + 16;

Bytes seal_blob(const Key& enc_key, std::span<const std::uint8_t> plaintext);
// Throws std::runtime_error when the blob is too short or its tag does not verify.
Bytes open_blob(const Key& enc_key, std::span<const std::uint8_t> blob);

// Bytes from the operating system's cryptographically secure random source.
Salt random_salt();

}  // namespace vorlan::pack
