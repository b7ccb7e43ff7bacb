// The player's texts as wxWidgets strings.
#pragma once

#include <wx/string.h>

#include "i18n/text.hpp"

namespace vorlan {

// The text in the player's language (see tr()).
inline wxString wx_tr(const char* english) { return wxString::FromUTF8(tr(english)); }

}  // namespace vorlan
