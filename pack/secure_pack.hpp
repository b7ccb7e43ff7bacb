// An open asset pack: assets sealed one by one under a password, found by logical name.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pack/errors.hpp"
#include "pack/format.hpp"

namespace vorlan::pack {

// The two keys derived from a pack's password and salt.
struct DerivedKeys {
    Key enc_key;    // seals and opens every blob
    Key index_key;  // turns logical names into name tokens
};

// The keys of a pack with the given salt; open() and create() derive them from the password.
using KeySource = std::function<DerivedKeys(const Salt&)>;

// Reads a pack written by create(). load(), has(), unload() and clear_cache() may be called
// from several threads at once; everything but the cache is fixed at construction.
class SecurePack {
  public:
    SecurePack(std::filesystem::path pack_path, const Key& enc_key, const Key& index_key,
               EntryTable entries, bool cache_enabled = true);
    SecurePack(const SecurePack&) = delete;
    SecurePack& operator=(const SecurePack&) = delete;

    // Reads and checks the pack file's prefix and header and derives the keys. A wrong
    // password is not noticed here: its tokens simply match nothing.
    static std::unique_ptr<SecurePack> open(const std::filesystem::path& pack_path,
                                            std::string_view password, bool cache_enabled = true);
    // open() with the keys taken from `keys` instead of derived from a password, so that
    // fuzzing does not pay for scrypt on every input.
    static std::unique_ptr<SecurePack> open_with_keys(const std::filesystem::path& pack_path,
                                                      const KeySource& keys,
                                                      bool cache_enabled = true);

    // Writes a new pack holding the given files; a later name that normalizes like an
    // earlier one replaces it.
    static void create(const std::filesystem::path& pack_path, const FileList& files,
                       std::string_view password);
    static void create_with_keys(const std::filesystem::path& pack_path, const FileList& files,
                                 const KeySource& keys);

    // Every file below `path`, its "/"-joined path lower-cased mapped to the path as listed.
    static FileList build_dict(const std::string& path);

    static DerivedKeys derive_keys(std::string_view password, const Salt& salt);
    // Backslashes become "/", slashes at both ends go, and the whole is lower-cased with the
    // Unicode default full mapping. Throws std::invalid_argument for text that is not UTF-8.
    static std::string normalize_name(std::string_view name);
    // HMAC-SHA-256 of an already normalized name, as 64 lowercase hexadecimal characters.
    static std::string name_token(std::string_view logical_name, const Key& index_key);

    // The asset's decrypted bytes, from the cache when it holds them.
    SharedBytes load(std::string_view logical_name);
    bool has(std::string_view logical_name) const;
    void unload(std::string_view logical_name);
    void clear_cache();
    // Writes each named asset to output_dir joined with its normalized name.
    void unpack(const std::filesystem::path& output_dir,
                const std::vector<std::string>& logical_names, bool exist_ok = true);

    const std::filesystem::path& pack_path() const { return pack_path_; }
    const EntryTable& entries() const { return entries_; }

  private:
    SharedBytes cached(const std::string& name) const;
    SharedBytes read_and_open(const std::string& name) const;

    const std::filesystem::path pack_path_;
    const Key enc_key_;
    const Key index_key_;
    const EntryTable entries_;
    const bool cache_enabled_;
    mutable std::mutex cache_mutex_;  // guards cache_ alone, never held during I/O or crypto
    std::unordered_map<std::string, SharedBytes> cache_;
};

}  // namespace vorlan::pack
