#include "ui/list_control.hpp"

#include <gtk/gtk.h>
#include <wx/dataview.h>

#include "ui/accessible_name.hpp"

namespace vorlan {

wxDataViewListCtrl* make_list(wxWindow* parent, const wxString& header, const wxString& name,
                              std::initializer_list<const char*> items) {
    auto* list = new wxDataViewListCtrl(parent, wxID_ANY);
    list->AppendTextColumn(header);
    for (const char* item : items) {
        wxVector<wxVariant> row;
        row.push_back(wxVariant(wxString::FromUTF8(item)));
        list->AppendItem(row);
    }
    // Wide and tall enough to show every item without scrolling.
    const int rows = static_cast<int>(items.size()) + 1;
    list->SetMinSize(wxSize(list->GetCharWidth() * 40, list->GetCharHeight() * 2 * rows));
    set_accessible_name(list, name);
    focus_row(list, 0);
    return list;
}

// The focused row is the tree view's cursor, set and read on the tree view itself:
// wxDataViewCtrl::SetCurrentItem leaves the cursor unset here, and a tree view without a
// cursor activates nothing on Enter. The cursor names no column: with one, the first arrow
// key pressed in the list is lost.
void focus_row(wxDataViewListCtrl* list, int row) {
    GtkTreeView* tree = GTK_TREE_VIEW(list->GtkGetTreeView());
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_set_cursor(tree, path, nullptr, FALSE);
    gtk_tree_path_free(path);
    list->SelectRow(row);
}

int focused_row(const wxDataViewListCtrl* list) {
    GtkTreePath* path = nullptr;
    gtk_tree_view_get_cursor(GTK_TREE_VIEW(const_cast<wxDataViewListCtrl*>(list)->GtkGetTreeView()),
                             &path, nullptr);
    if (!path) return 0;
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
}

}  // namespace vorlan
