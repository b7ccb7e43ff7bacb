// Opening a pack and loading its assets.
#include "pack/secure_pack.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "pack/blob.hpp"
#include "pack/file_io.hpp"
#include "pack/header.hpp"

namespace vorlan::pack {
namespace {

// The first four bytes, most significant first: 00 00 01 02 gives 258. The caller must pass at
// least four bytes, which read_exactly ensures.
std::uint32_t big_endian_u32(const Bytes& bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

// What open() reads before the keys are derived.
struct Prefix {
    Salt salt{};
    Bytes header;
};

// read may return fewer bytes at the end of the file; a short read becomes InvalidPackError with
// the given message.
Bytes read_exactly(InputFile& file, std::size_t count, const char* message_if_short) {
    Bytes bytes = file.read(count);
    if (bytes.size() < count) throw InvalidPackError(message_if_short);
    return bytes;
}

// The prefix is laid out as magic, one version byte, SALT_LENGTH bytes of salt, a four-byte
// big-endian header length, then the header.
Prefix read_prefix(const std::filesystem::path& pack_path) {
    InputFile file(pack_path);
    // A plain read, not read_exactly: a file shorter than the magic compares unequal over both
    // ranges, so it gets "Not a valid SecurePack file." rather than a truncation message.
    const Bytes magic = file.read(MAGIC.size());
    if (!std::equal(magic.begin(), magic.end(), MAGIC.begin(), MAGIC.end())) {
        throw InvalidPackError("Not a valid SecurePack file.");
    }
    const Bytes version = read_exactly(file, 1, "Pack file is truncated.");
    if (version[0] != VERSION) {
        throw InvalidPackError("Unsupported pack version: " + std::to_string(version[0]));
    }
    Prefix prefix;
    const Bytes salt = read_exactly(file, SALT_LENGTH, "Pack file is truncated.");
    std::copy(salt.begin(), salt.end(), prefix.salt.begin());
    const std::uint32_t header_length =
        big_endian_u32(read_exactly(file, 4, "Pack file is truncated."));
    // Checked against the file before reading, so a huge length reserves nothing.
    if (header_length > file.remaining()) throw InvalidPackError("Pack header is truncated.");
    prefix.header = read_exactly(file, header_length, "Pack header is truncated.");
    return prefix;
}

}  // namespace

SecurePack::SecurePack(std::filesystem::path pack_path, const Key& enc_key, const Key& index_key,
                       EntryTable entries, bool cache_enabled)
    : pack_path_(std::move(pack_path)),
      enc_key_(enc_key),
      index_key_(index_key),
      entries_(std::move(entries)),
      cache_enabled_(cache_enabled) {}

// The lambda holds the password view, which is valid because open_with_keys calls it before open
// returns.
std::unique_ptr<SecurePack> SecurePack::open(const std::filesystem::path& pack_path,
                                             std::string_view password, bool cache_enabled) {
    return open_with_keys(
        pack_path, [password](const Salt& salt) { return derive_keys(password, salt); },
        cache_enabled);
}

std::unique_ptr<SecurePack> SecurePack::open_with_keys(const std::filesystem::path& pack_path,
                                                       const KeySource& key_source,
                                                       bool cache_enabled) {
    // The prefix is checked before key_source runs, so a file that is not a pack fails without
    // paying for scrypt.
    const Prefix prefix = read_prefix(pack_path);
    const DerivedKeys keys = key_source(prefix.salt);
    return std::make_unique<SecurePack>(pack_path, keys.enc_key, keys.index_key,
                                        parse_header(prefix.header), cache_enabled);
}

// The cache is keyed by the normalized name, so spellings that normalize alike share one entry.
SharedBytes SecurePack::load(std::string_view logical_name) {
    const std::string name = normalize_name(logical_name);
    if (cache_enabled_) {
        if (SharedBytes hit = cached(name)) return hit;
    }
    // Reading and decrypting run outside the lock. When two threads load the same name at once,
    // both do the work, try_emplace keeps the first result, and the other is held only by its
    // caller.
    SharedBytes plaintext = read_and_open(name);
    if (cache_enabled_) {
        const std::lock_guard lock(cache_mutex_);
        cache_.try_emplace(name, plaintext);
    }
    return plaintext;
}

// A miss returns nullptr, which load tests as false.
SharedBytes SecurePack::cached(const std::string& name) const {
    const std::lock_guard lock(cache_mutex_);
    const auto found = cache_.find(name);
    return found == cache_.end() ? nullptr : found->second;
}

// Each call opens its own InputFile, so no file handle is shared between threads.
SharedBytes SecurePack::read_and_open(const std::string& name) const {
    const auto found = entries_.find(name_token(name, index_key_));
    if (found == entries_.end()) throw AssetNotFoundError("Asset not found: " + name);
    const PackEntry& entry = found->second;

    InputFile file(pack_path_);
    Bytes blob;
    // header_integer accepts negative numbers; casting one to size_t would ask for a huge read, so
    // negatives skip the read and are refused next.
    if (entry.offset >= 0 && entry.size >= 0) {
        blob = file.read_at(entry.offset, static_cast<std::size_t>(entry.size));
    }
    // read_at may return fewer bytes than asked when the entry runs past the end of the file.
    if (entry.offset < 0 || entry.size < 0 || blob.size() < static_cast<std::size_t>(entry.size)) {
        throw InvalidPackError("Asset data is truncated for: " + name);
    }
    try {
        return std::make_shared<const Bytes>(open_blob(enc_key_, blob));
    } catch (const std::runtime_error&) {
        // Only std::runtime_error from open_blob is wrapped, with the original nested.
        std::throw_with_nested(InvalidPackError("Failed to decrypt asset: " + name +
                                                ". Wrong password or damaged pack."));
    }
}

// This looks only at the entry table; it touches neither the cache nor the file.
bool SecurePack::has(std::string_view logical_name) const {
    return entries_.contains(name_token(normalize_name(logical_name), index_key_));
}

// Only the cache entry is dropped. Callers still holding the SharedBytes keep their bytes.
void SecurePack::unload(std::string_view logical_name) {
    const std::string name = normalize_name(logical_name);
    const std::lock_guard lock(cache_mutex_);
    cache_.erase(name);
}

void SecurePack::clear_cache() {
    const std::lock_guard lock(cache_mutex_);
    cache_.clear();
}

}  // namespace vorlan::pack
