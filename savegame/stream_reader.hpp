#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "savegame/byte_source.hpp"
#include "savegame/value.hpp"

namespace vorlan::savegame {

// References may repeat a text many times over; together they may bring no more than this
// many bytes of text, so that a small file cannot fill the memory.
inline constexpr std::uint64_t max_referenced_text_bytes = std::uint64_t{64} << 20;

// The one value of the protocol-4 stream at the start of the bytes; bytes after its STOP
// are not read. Builds only texts, integers, booleans, lists and dictionaries, and throws
// StreamError for anything else: an opcode it does not know, a fault of the stack machine,
// a text that is not UTF-8, nesting deeper than three, or the bytes ending before STOP.
Value read_stream(ByteSource& source);
Value read_stream(std::string_view bytes);
// Also throws FileError when the file cannot be opened.
Value read_stream_file(const std::filesystem::path& path);

}  // namespace vorlan::savegame
