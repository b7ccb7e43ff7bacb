// The X window behind a top-level window, as the desktop's focus names it.
#pragma once

class wxWindow;

namespace vorlan {

// 0 when `window` is not shown on an X display (not yet shown, or on Wayland).
unsigned long x_window_id(wxWindow& window);

}  // namespace vorlan
