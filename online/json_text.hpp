// The one JSON form the client writes: a blank after every comma and colon and no other
// whitespace, members in the order the value holds them, and every character outside
// printable ASCII escaped, so the text is plain ASCII.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vorlan {

using Json = nlohmann::ordered_json;

// Throws BadUtf8 (base/utf8.hpp) for a string that is not valid UTF-8.
std::string to_json_text(const Json& value);

}  // namespace vorlan
