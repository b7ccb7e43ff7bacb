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

}  // namespace

void set_accessible_name(wxWindow* window, const wxString& name) {
    window->SetName(name);
    name_widget(window->GetHandle(), name);
    if (window->IsTopLevel()) return;
    GtkWidget* inner = focus_widget(window);
    if (inner != window->GetHandle()) name_widget(inner, name);
}

}  // namespace vorlan
