#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "savegame/byte_source.hpp"
#include "savegame/opcodes.hpp"
#include "savegame/value.hpp"

namespace vorlan::savegame {

// What one stream may make the reader hold; a stream that asks for more is refused at the
// opcode that asks. A saved game is one list of six values, in which lists and
// dictionaries nest at most three deep and are written in batches of at most 1,000 items
// (pairs, in a dictionary): on the stack, each open list or dictionary has at most itself,
// one mark and one batch.
inline constexpr std::size_t max_stack_slots = max_nesting * (2 * batch_size + 2);
// Values, texts and memo entries together: room for a move list of more than a hundred
// thousand sentences.
inline constexpr std::uint64_t max_held_bytes = std::uint64_t{16} << 20;

// The one value of the protocol-4 stream at the start of the bytes; bytes after its STOP
// are not read. Builds only texts, integers, booleans, lists and dictionaries, and throws
// StreamError for anything else: an opcode it does not know, a fault of the stack machine,
// a text that is not UTF-8, nesting deeper than three, more than the limits above, frames
// and empty batches more than twice as many as the values before them (and one), or the
// bytes ending before STOP. Its message names the offset of the opcode at fault.
Value read_stream(ByteSource& source);
Value read_stream(std::string_view bytes);
// Also throws FileError when the file cannot be opened or is not a regular file.
Value read_stream_file(const std::filesystem::path& path);

}  // namespace vorlan::savegame
