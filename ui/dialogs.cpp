/*
 * Builds the modal question dialogs. ListDialog puts a list from make_list above an OK button, and
 * activating an item ends it with code 1. Its subclasses read the focused row through focused():
 * modedialog turns it into a variant's rules record, and ccolor turns it into a colour code.
 * MyDialog wraps one text field, which is filled with SetValue and read back with GetValue around
 * ShowModal.
 */
#include "ui/dialogs.hpp"

#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <random>

#include "rules/variants.hpp"
#include "ui/list_control.hpp"
#include "ui/wx_text.hpp"

namespace vorlan {
namespace {

// Each thread seeds its own engine once from random_device. The fair draw returns 0 or 1, the same
// codes that rows 0 and 1 of the colour list stand for.
int random_colour() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return std::bernoulli_distribution(0.5)(engine) ? 1 : 0;
}

}  // namespace

ListDialog::ListDialog(const wxString& question, std::initializer_list<const char*> items)
    : wxDialog(nullptr, wxID_ANY, wxString()), bmenu(make_list(this, question, question, items)) {
    // Activating an item, by Enter or double click, ends the modal loop with code 1.
    bmenu->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &ListDialog::endit, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bmenu, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);
    bmenu->SetFocus();
}

void ListDialog::endit(wxDataViewEvent&) { EndModal(1); }

// Reads the tree view's cursor row, which is 0 when no row has the cursor.
int ListDialog::focused() const { return focused_row(bmenu); }

modedialog::modedialog()
    : ListDialog(wx_tr("Mode Selection."),
                 // TRANSLATORS: the rule variants: English draughts (checkers), international
                 // draughts, ...
                 {tr(tr_mark("english")), tr(tr_mark("international")), tr(tr_mark("spanish")),
                  tr(tr_mark("italian")), tr(tr_mark("russian")), tr(tr_mark("brazilian"))}) {}

RulesRecord modedialog::GetValue() const { return variant_record(focused()); }

ccolor::ccolor()
    : ListDialog(wx_tr("What colour would you like to be?"),
                 {tr_c("colour choice", "black"), tr_c("colour choice", "white"), tr("random")}) {}

int ccolor::GetValue() const {
    const int row = focused();
    // Rows 0 and 1 pass through unchanged. Row 2, "random", is replaced by a draw, so focusing it
    // may yield 1 (white).
    return row == 2 ? random_colour() : row;
}

MyDialog::MyDialog(wxWindow* parent, const wxString& title, const wxString& caption, bool multiline)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* label = new wxStaticText(this, wxID_ANY, caption);
    input = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           multiline ? wxTE_MULTILINE : 0);
    input->SetInitialSize(wxSize(400, 300));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(label, 0, wxALL, 5);
    sizer->Add(input, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);
    input->SetFocus();
}

// Selecting everything after setting the value lets the first keystroke replace the old text.
void MyDialog::SetValue(const wxString& value) {
    input->SetValue(value);
    input->SelectAll();
}

wxString MyDialog::GetValue() const { return input->GetValue(); }

}  // namespace vorlan
