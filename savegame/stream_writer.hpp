#pragma once

#include <string>

#include "savegame/value.hpp"

namespace vorlan::savegame {

// The bytes of one protocol-4 stream holding `value`, ending with STOP.
// Throws StreamError for an integer outside the signed 32-bit range or a text that is not
// valid UTF-8 or holds 4 GiB or more.
std::string write_stream(const Value& value);

}  // namespace vorlan::savegame
