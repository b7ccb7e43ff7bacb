/*
 * Checks the online chat against a fake link and a fake window that write into one shared log.
 * That log holds the sounds sent before and after the prompt, the relayed text, the spoken
 * confirmation and what happens when a send fails.
 */
#include <gtest/gtest.h>

#include "online/client_lines.hpp"
#include "online/online_setup.hpp"
#include "tests/online/fakes.hpp"

namespace vorlan {
namespace {

class Chat : public testing::Test {
  protected:
    // The game state sends through the fake link, so every send shows up in the log.
    Chat() { state.set_socket(link); }

    test::Log log;
    std::shared_ptr<test::FakeLink> link = std::make_shared<test::FakeLink>(log);
    test::FakeWindow window{log};
    GameState state;
};

TEST_F(Chat, SendsTheTextAfterTheTypingAndChatSounds) {
    // A pasted text keeps its line breaks: they must not end the line early.
    const std::pair<std::string, std::string> typed_and_sent[] = {
        {"hello", "hello"},
        {"a|b", "a|b"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"hello\nquit", "hello quit"},
        {"one\r\ntwo\rthree\n", "one  two three "},
    };
    for (const auto& [typed, sent] : typed_and_sent) {
        // The fixture is shared across the cases, so the log is cleared before each one to hold
        // only that case.
        log.clear();
        window.answers = {typed};
        chat(state, window);
        EXPECT_EQ(log, (test::Log{"sent:send play|typing.ogg\n", "ask:What would you like to say?",
                                  "sent:send play|chat.ogg\n", "sent:send speak|" + sent + "\n",
                                  "speak:Message sent."}));
    }
}

TEST_F(Chat, AnEmptyTextSendsTheAbortedSentence) {
    // With no answer queued, the prompt yields an empty text and the aborted sentence is relayed
    // instead, with no chat sound.
    chat(state, window);
    EXPECT_EQ(log, (test::Log{"sent:send play|typing.ogg\n", "ask:What would you like to say?",
                              "sent:send speak|Your friend aborted the prompt.\n",
                              "speak:Message sent."}));
}

TEST_F(Chat, AFailedSendEndsItThere) {
    // Sends start failing only once the prompt is open, so the typing sound still goes out but the
    // chat sound never does.
    window.during_ask = [&] { link->refuse_sends = true; };
    window.answers = {"hello"};
    EXPECT_THROW(chat(state, window), SendFailed);
    EXPECT_EQ(log, (test::Log{"sent:send play|typing.ogg\n", "ask:What would you like to say?"}));
}

}  // namespace
}  // namespace vorlan
