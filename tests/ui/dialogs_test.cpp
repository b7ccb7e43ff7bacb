/*
 * Tests the frame's list and text dialogs on their own, outside a game: the colour choice, the
 * variant choice and ask. A DialogScript answers each dialog with keys or with a callback, and
 * each case checks that the value returned is taken from the focused item or the field, whatever
 * key closed the dialog, and that each dialog carries its question as its column title and name.
 */
#include "ui/dialogs.hpp"

#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <set>

#include "rules/variants.hpp"
#include "tests/ui/frame_fixture.hpp"
#include "ui/list_control.hpp"

namespace vorlan::test {
namespace {

using Dialogs = FrameTest;
using Keys = std::vector<DialogScript::Key>;

// Keys used by the scripted cases; Tab then Enter reaches the OK button.
const DialogScript::Key down{WXK_DOWN}, enter{WXK_RETURN}, escape{WXK_ESCAPE}, tab{WXK_TAB};
// Moves the focus without moving the selection.
const DialogScript::Key focus_down{WXK_DOWN, wxMOD_CONTROL};

TEST_F(Dialogs, ColourIsTheFocusedItemWhateverClosesIt) {
    struct Case {
        Keys keys;
        int colour;
    };
    // Escape also returns the focused row rather than a cancel value, so Down then Escape still
    // gives colour 1.
    const Case cases[] = {
        {{escape}, 0},
        {{enter}, 0},
        {{down, escape}, 1},
        {{down, enter}, 1},
        {{down, tab, enter}, 1},  // the OK button
        {{focus_down, escape}, 1},
    };
    for (const Case& c : cases) {
        dialogs.then_keys(c.keys);
        EXPECT_EQ(frame->choose_color(), c.colour) << "case " << &c - cases;
    }
}

TEST_F(Dialogs, ColourDialogListsTheColoursUnderItsQuestion) {
    dialogs.then([](wxDialog* dialog) {
        auto* list = static_cast<ListDialog*>(dialog)->list();
        EXPECT_EQ(list->GetColumn(0)->GetTitle(), "What colour would you like to be?");
        EXPECT_EQ(list->GetName(), "What colour would you like to be?");
        EXPECT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(list->GetTextValue(2, 0), "random");
        return wxID_OK;
    });
    EXPECT_EQ(frame->choose_color(), 0);
}

TEST_F(Dialogs, RandomColourGivesBoth) {
    std::set<int> seen;
    // The third row, random, is chosen 40 times over; both 0 and 1 must come up among the results.
    for (int i = 0; i < 40; ++i) {
        dialogs.then([](wxDialog* dialog) {
            auto* list = static_cast<ListDialog*>(dialog)->list();
            // The callback moves the focus to row 2 itself before answering OK.
            focus_row(list, 2);
            return wxID_OK;
        });
        seen.insert(frame->choose_color());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(Dialogs, VariantIsTheFocusedItemsRecord) {
    struct Case {
        Keys keys;
        std::size_t variant;
    };
    // Four Downs from the first row reach row 4, whose record must equal variant_record(4).
    const Case cases[] = {
        {{escape}, 0},
        {{enter}, 0},
        {{down, down, down, down, enter}, 4},  // russian
        {{focus_down, focus_down, focus_down, focus_down, escape}, 4},
        {{down, tab, enter}, 1},
    };
    for (const Case& c : cases) {
        dialogs.then_keys(c.keys);
        // Every way of closing gives the record of the focused row, so Escape never falls back to
        // a default.
        EXPECT_EQ(frame->get_mode(), variant_record(c.variant)) << "case " << &c - cases;
    }
}

TEST_F(Dialogs, VariantDialogListsTheVariantsInTableOrder) {
    dialogs.then([](wxDialog* dialog) {
        auto* list = static_cast<ListDialog*>(dialog)->list();
        EXPECT_EQ(list->GetColumn(0)->GetTitle(), "Mode Selection.");
        EXPECT_EQ(list->GetName(), "Mode Selection.");
        // Row count and row texts follow variant_names one for one, so the list is built from that
        // table in its order.
        EXPECT_EQ(list->GetItemCount(), static_cast<int>(variant_names.size()));
        for (std::size_t i = 0; i < variant_names.size(); ++i)
            EXPECT_EQ(list->GetTextValue(static_cast<unsigned>(i), 0),
                      wxString(variant_names[i].data()));
        return wxID_OK;
    });
    frame->get_mode();
}

TEST_F(Dialogs, AskReturnsTheFieldWhateverClosesIt) {
    struct Case {
        Keys keys;
        std::string answer;
    };
    // The field opens with the default selected: Enter or Escape return it unchanged, typing
    // replaces it, and End then Backspace drops its last letter.
    const Case cases[] = {
        {{enter}, "default"},
        {{escape}, "default"},
        {{{'x'}, {'y'}, enter}, "xy"},  // the default is selected, so typing replaces it
        {{{WXK_END}, {WXK_BACK}, escape}, "defaul"},
    };
    for (const Case& c : cases) {
        dialogs.then_keys(c.keys);
        EXPECT_EQ(frame->ask("Your code?", "default").utf8_string(), c.answer)
            << "case " << &c - cases;
    }
}

TEST_F(Dialogs, AskIsNamedByItsMessage) {
    dialogs.then([](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Say something.");
        EXPECT_EQ(dialog->GetName(), "Say something.");
        // With the third argument true the field is multi-line and already holds the focus when
        // the dialog shows.
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
        EXPECT_TRUE(field && field->IsMultiLine());
        return wxID_OK;
    });
    EXPECT_EQ(frame->ask("Say something.", "", true), "");
}

}  // namespace
}  // namespace vorlan::test
