// The pack header: a JSON object whose "entries" map name tokens to blob offsets and sizes.
#pragma once

#include <span>
#include <string>

#include "pack/format.hpp"

namespace vorlan::pack {

// Compact JSON, members sorted by name, as the writer lays it out.
std::string serialize_header(const EntryTable& entries);

// The entry table of a header. Throws InvalidPackError, with the underlying error nested,
// for text that is not JSON, an "entries" that is not an object, or a bad entry.
EntryTable parse_header(std::span<const std::uint8_t> header);

}  // namespace vorlan::pack
