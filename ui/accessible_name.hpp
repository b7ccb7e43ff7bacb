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

// Makes every message box that the process shows from now on carry its title as its
// accessible name. GTK names a message box after its kind ("Information", "Question"),
// which is what a screen reader would announce instead of the title. Safe to call again.
void name_message_boxes_by_title();

}  // namespace vorlan
