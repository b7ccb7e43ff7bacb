#include "ui/accessible_name.hpp"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/window.h>

namespace vorlan {
namespace {

void name_widget(GtkWidget* widget, const wxString& name) {
    if (widget) atk_object_set_name(gtk_widget_get_accessible(widget), name.utf8_str());
}

// The widget that takes the focus: the tree view inside a data view, else the widget wx
// connects its input to.
GtkWidget* focus_widget(wxWindow* window) {
    if (auto* list = dynamic_cast<wxDataViewCtrl*>(window)) return list->GtkGetTreeView();
    return window->GetConnectWidget();
}

// Runs whenever a widget is shown: by then the message box has its title, and no screen
// reader has been told about it yet.
gboolean name_shown_message_box(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&params[0]));
    if (GTK_IS_MESSAGE_DIALOG(widget)) {
        const char* title = gtk_window_get_title(GTK_WINDOW(widget));
        if (title && *title) atk_object_set_name(gtk_widget_get_accessible(widget), title);
    }
    return TRUE;  // stay installed
}

}  // namespace

void set_accessible_name(wxWindow* window, const wxString& name) {
    window->SetName(name);
    name_widget(window->GetHandle(), name);
    if (window->IsTopLevel()) return;
    GtkWidget* inner = focus_widget(window);
    if (inner != window->GetHandle()) name_widget(inner, name);
}

void name_message_boxes_by_title() {
    static const gulong hook = g_signal_add_emission_hook(
        g_signal_lookup("show", GTK_TYPE_WIDGET), 0, &name_shown_message_box, nullptr, nullptr);
    (void)hook;
}

}  // namespace vorlan
