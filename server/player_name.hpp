// A player's name as the server keeps and repeats it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlan::server {

// The answer to the name prompt made fit to be spoken in a server line: UTF-8 with what
// is not well-formed dropped, without control characters and "|" (which would cut the
// line's fields), without blanks at either end, at most `max_characters` long.
std::string player_name(std::string_view answer, std::size_t max_characters);

}  // namespace vorlan::server
