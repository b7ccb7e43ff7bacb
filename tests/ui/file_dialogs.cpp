#include "tests/ui/file_dialogs.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filedlg.h>

namespace vorlan::test {
namespace {

GtkDialog* shown_message_dialog() {
    GtkDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_DIALOG(w->data);
    }
    g_list_free(windows);
    return found;
}

// The toolkit asks to replace a file from a main loop of its own, where no wx call runs:
// a GLib timeout answers it. Without a window manager the question never gets the keyboard
// focus, so it is answered directly.
struct ReplaceWatch {
    FileDialogSeen* seen;
    int ticks_left;
};

gboolean answer_replace(gpointer data) {
    auto* watch = static_cast<ReplaceWatch*>(data);
    GtkDialog* question = shown_message_dialog();
    if (!question) {
        if (--watch->ticks_left > 0) return G_SOURCE_CONTINUE;
        delete watch;
        return G_SOURCE_REMOVE;
    }
    watch->seen->replace_asked = true;
    gtk_dialog_response(question, GTK_RESPONSE_ACCEPT);
    delete watch;
    return G_SOURCE_REMOVE;
}

// Keys typed before the dialog has the keyboard focus are lost. Without a window manager
// nobody gives it the focus when it appears.
bool take_focus(GtkWindow* window) {
    pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }, 10s);
    gtk_window_present(window);
    return pump_until([&] { return gtk_window_is_active(window); }, 10s);
}

// The field the path goes into: the name field of a save dialog; an open dialog shows its
// location field when a path is begun.
GtkEntry* path_field(GtkWindow* window) {
    const auto focused_entry = [window] {
        GtkWidget* widget = gtk_window_get_focus(window);
        return widget && GTK_IS_ENTRY(widget) ? GTK_ENTRY(widget) : nullptr;
    };
    if (!focused_entry()) press('/');
    pump_until([&] { return focused_entry() != nullptr; }, 10s);
    return focused_entry();
}

}  // namespace

DialogScript::Answer choose_path(const std::filesystem::path& path, FileDialogSeen& seen,
                                 bool replace) {
    return [path, &seen, replace](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) {
            ADD_FAILURE() << "expected a file dialog, got " << dialog->GetTitle();
            return int(wxID_CANCEL);
        }
        seen = {files->GetMessage().utf8_string(), files->GetWildcard().utf8_string(),
                files->GetWindowStyle()};
        dialog->CallAfter([dialog, path, &seen, replace] {
            auto* window = GTK_WINDOW(dialog->GetHandle());
            if (!take_focus(window)) {
                ADD_FAILURE() << "the file dialog never got the keyboard focus";
                return;
            }
            GtkEntry* field = path_field(window);
            if (!field) {
                ADD_FAILURE() << "the file dialog shows no field for a path";
                return;
            }
            gtk_entry_set_text(field, path.c_str());
            if (replace) g_timeout_add(20, answer_replace, new ReplaceWatch{&seen, 500});
            // As the dialog's default button does. A save dialog drops an answer given within
            // a moment of a change of its name, so it is given again until the dialog has
            // gone; unlike a key, it cannot reach another window.
            for (int attempt = 0; attempt < 20 && gtk_widget_get_mapped(GTK_WIDGET(window));
                 ++attempt) {
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
                pump_until([&] { return !gtk_widget_get_mapped(GTK_WIDGET(window)); }, 250ms);
            }
            if (gtk_widget_get_mapped(GTK_WIDGET(window))) {
                ADD_FAILURE() << "the file dialog did not accept " << path;
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return int(wxID_NONE);
    };
}

DialogScript::Answer cancel() {
    return [](wxDialog*) { return int(wxID_CANCEL); };
}

}  // namespace vorlan::test
