// The modal dialogs that ask the player something. Each is built for one question, shown
// modally, read and destroyed.
#pragma once

#include <wx/dialog.h>

#include <initializer_list>

#include "rules/rules_record.hpp"

class wxDataViewEvent;
class wxDataViewListCtrl;
class wxTextCtrl;

namespace vorlan {

// A one-column list whose header is the question, and an OK button. Escape and the close
// box end it like OK, and the answer is always the focused item, not the selected one.
class ListDialog : public wxDialog {
  public:
    ListDialog(const wxString& question, std::initializer_list<const char*> items);
    void endit(wxDataViewEvent& event);
    wxDataViewListCtrl* list() const { return bmenu; }

  protected:
    int focused() const;

  private:
    wxDataViewListCtrl* bmenu;
};

// The variant question: the six variants in table order.
class modedialog : public ListDialog {
  public:
    modedialog();
    // A fresh copy of the focused variant's rules record.
    RulesRecord GetValue() const;
};

// The colour question: 0 black, 1 white; "random" draws one of the two.
class ccolor : public ListDialog {
  public:
    ccolor();
    int GetValue() const;
};

// A text prompt with OK and Cancel; single- or multi-line.
class MyDialog : public wxDialog {
  public:
    MyDialog(wxWindow* parent, const wxString& title, const wxString& caption, bool multiline);
    // Puts `value` in the field, all of it selected so that typing replaces it.
    void SetValue(const wxString& value);
    wxString GetValue() const;

  private:
    wxTextCtrl* input;
};

}  // namespace vorlan
