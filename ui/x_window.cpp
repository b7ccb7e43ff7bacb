/*
 * Finds the X window id of a wxWidgets window through its GTK widget, or 0 without one.
 */
#include "ui/x_window.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace vorlan {

unsigned long x_window_id(wxWindow& window) {
    GdkWindow* shown = gtk_widget_get_window(window.GetHandle());
    if (!shown || !GDK_IS_X11_WINDOW(shown)) return 0;
    return gdk_x11_window_get_xid(shown);
}

}  // namespace vorlan
