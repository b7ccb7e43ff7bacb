/*
 * Seals and opens single asset blobs with libsodium secretbox. seal_blob writes a fresh random
 * nonce, then the combined tag and ciphertext after it. open_blob splits the nonce off, then
 * verifies and decrypts the rest. Both initialise libsodium first. random_salt fills a salt from
 * getrandom.
 */
#include "pack/blob.hpp"

#include <sodium.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vorlan::pack {
namespace {

// These static_asserts stop the build if the pack's lengths ever differ from libsodium's.
static_assert(NONCE_LENGTH == crypto_secretbox_NONCEBYTES);
static_assert(BLOB_OVERHEAD - NONCE_LENGTH == crypto_secretbox_MACBYTES);
static_assert(std::tuple_size_v<Key> == crypto_secretbox_KEYBYTES);

void ensure_sodium() {
    // sodium_init runs once, on first use; a failure is remembered, and every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised.");
}

}  // namespace

Bytes seal_blob(const Key& enc_key, std::span<const std::uint8_t> plaintext) {
    ensure_sodium();
    // A 100-byte plaintext gives a 140-byte blob: 24 bytes of nonce, 16 of tag and 100 of
    // ciphertext.
    Bytes blob(BLOB_OVERHEAD + plaintext.size());
    randombytes_buf(blob.data(), NONCE_LENGTH);
    crypto_secretbox_easy(blob.data() + NONCE_LENGTH, plaintext.data(), plaintext.size(),
                          blob.data(), enc_key.data());
    return blob;
}

Bytes open_blob(const Key& enc_key, std::span<const std::uint8_t> blob) {
    ensure_sodium();
    if (blob.size() < BLOB_OVERHEAD) {
        throw std::runtime_error("Blob of " + std::to_string(blob.size()) +
                                 " bytes is shorter than nonce and tag.");
    }
    Bytes plaintext(blob.size() - BLOB_OVERHEAD);
    std::uint8_t empty_target = 0;  // an empty asset still needs somewhere to point
    // data() of an empty vector need not point anywhere, so a local byte serves as the target.
    std::uint8_t* target = plaintext.empty() ? &empty_target : plaintext.data();
    if (crypto_secretbox_open_easy(target, blob.data() + NONCE_LENGTH, blob.size() - NONCE_LENGTH,
                                   blob.data(), enc_key.data()) != 0) {
        throw std::runtime_error("Authentication tag does not verify.");
    }
    return plaintext;
}

Salt random_salt() {
    Salt salt{};
    std::size_t filled = 0;
    while (filled < salt.size()) {
        // getrandom may return fewer bytes than asked, so the loop goes on until the salt is full,
        // retrying on EINTR.
        const ssize_t got = getrandom(salt.data() + filled, salt.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::system_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return salt;
}

}  // namespace vorlan::pack
