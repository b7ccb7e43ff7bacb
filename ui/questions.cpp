// The frame's side of the dialogs: run one, read its answer, destroy it. How a dialog was
// closed is not looked at.
#include "ui/accessible_name.hpp"
#include "ui/dialogs.hpp"
#include "ui/mywin.hpp"

namespace vorlan {

RulesRecord Mywin::get_mode() {
    modedialog dialog;
    dialog.ShowModal();
    return dialog.GetValue();
}

int Mywin::choose_color() {
    ccolor dialog;
    dialog.ShowModal();
    return dialog.GetValue();
}

wxString Mywin::ask(const wxString& msg, const wxString& default_value, bool multiline) {
    MyDialog dialog(nullptr, msg, msg, multiline);
    set_accessible_name(&dialog, msg);
    dialog.SetValue(default_value);
    dialog.ShowModal();
    return dialog.GetValue();
}

}  // namespace vorlan
