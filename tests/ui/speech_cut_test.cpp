// The board's keys cut off the game's own speech before their handlers run, as the
// player's screen reader does at a key press; keys that move within a list, a dialog or the
// move history are the screen reader's affair and cut nothing.
#include <wx/textctrl.h>

#include "tests/ui/frame_fixture.hpp"

namespace vorlan::test {
namespace {

using SpeechCut = FrameTest;
using Cuts = std::vector<std::size_t>;

struct Key {
    int code;
    int modifiers = 0;
    // The message box or file dialog it opens, closed with this answer.
    int dialog_answer = wxID_NONE;
};

TEST_F(SpeechCut, EveryBoardKeyCutsOffSpeechBeforeItsHandlerAndOtherKeysDoNot) {
    press(WXK_DOWN);  // within the main menu
    press(WXK_UP);
    start_game(1, 0);  // and within the colour and variant dialogs
    EXPECT_EQ(voice.cuts(), Cuts{});

    const std::vector<Key> keys = {
        {WXK_UP},
        {WXK_DOWN},
        {WXK_RIGHT},
        {WXK_LEFT},
        {'s'},
        {'c'},
        {'r'},
        {'m'},
        {'l'},
        {'a'},
        {WXK_RIGHT, wxMOD_ALT},
        {WXK_LEFT, wxMOD_ALT},
        {'t'},
        {'d'},
        {WXK_ESCAPE},
        {'q', 0, wxID_NO},
        {'s', wxMOD_CONTROL, wxID_CANCEL},
        {'e', wxMOD_CONTROL, wxID_CANCEL},
    };
    for (const Key& key : keys) {
        if (key.dialog_answer != wxID_NONE) dialogs.then_close(key.dialog_answer);
        voice.clear();
        press(key.code, key.modifiers);
        EXPECT_TRUE(pump_until([&] { return !voice.cuts().empty() && dialogs.done(); }))
            << key.code << "+" << key.modifiers;
        pump_for(50ms);
        // Once, before anything the key made the game say.
        EXPECT_EQ(voice.cuts(), Cuts{0}) << key.code << "+" << key.modifiers;
    }

    voice.clear();
    press('h');
    ASSERT_TRUE(pump_until([] { return dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()); }));
    for (int code : {WXK_DOWN, WXK_UP, WXK_RIGHT, WXK_LEFT, WXK_END, WXK_ESCAPE}) press(code);
    pump_for(200ms);
    EXPECT_EQ(voice.cuts(), Cuts{0});
}

}  // namespace
}  // namespace vorlan::test
