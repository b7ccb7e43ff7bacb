// The one-column lists of the menus and list dialogs. A native tree view on GTK: screen
// readers read its column header, every item, and follow the focused row.
#pragma once

#include <wx/string.h>

#include <initializer_list>

class wxDataViewListCtrl;
class wxWindow;

namespace vorlan {

// A list on `parent` whose column header is `header`, named `name` for screen readers,
// holding `items` with the first one focused and selected.
wxDataViewListCtrl* make_list(wxWindow* parent, const wxString& header, const wxString& name,
                              std::initializer_list<const char*> items);

// Makes `row` the focused and selected item.
void focus_row(wxDataViewListCtrl* list, int row);

// The row of the focused item (0 when nothing has the focus).
int focused_row(const wxDataViewListCtrl* list);

}  // namespace vorlan
