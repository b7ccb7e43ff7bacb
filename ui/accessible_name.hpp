// The name a screen reader announces for a control. On GTK the window name is not what
// assistive technologies see; the name has to be set on the ATK object of the GTK widget,
// and of the inner widget that really takes the keyboard focus.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace vorlan {

// Sets `name` as the wx window name and as the accessible name of the window's widget and
// of its focus widget.
void set_accessible_name(wxWindow* window, const wxString& name);

}  // namespace vorlan
