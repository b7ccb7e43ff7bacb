/*
 * Tests speech and sound against a test speech server on a Unix socket. SpeechAndSound speaks
 * texts, plays sounds and remembers the last text it stored. SpeechOutput queues texts so that say
 * never waits on the server, and it offers interrupt, cancel, drain and reconnection. The tests
 * check exact text and order, mixing across threads, hung and vanished servers, cancellation that
 * reaches only this client, and how often libspeechd is asked to spawn a server.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/child_process.hpp"
#include "tests/support/speech/disk_audio.hpp"
#include "tests/support/speech/speech_server.hpp"
#include "tests/ui/platform/test_sounds.hpp"
#include "ui/platform/speech_and_sound.hpp"
#include "ui/platform/speech_output.hpp"

namespace vorlan::platform {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Upper bound for every wait; a passing test returns well before it.
constexpr auto patience = 10s;

SpeechOptions options_for(const test::SpeechServer& server) {
    // autospawn is off, so the library starts no server of its own.
    return {.socket_path = server.socket_path(), .autospawn = false, .voice = {}};
}

// Whether `call` returns within a few seconds while `server` hangs. A frozen caller fails
// the test; the server then answers again so that the call can end.
bool returns_while_hung(test::SpeechServer& server, std::function<void()> call) {
    // launch::async runs the call on its own thread, and the future's destructor waits for it. The
    // server is therefore resumed before returning, so that a hung call can finish.
    auto done = std::async(std::launch::async, std::move(call));
    const bool returned = done.wait_for(patience) == std::future_status::ready;
    server.resume();
    return returned;
}

class VoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::use_dummy_audio();
        voice.emplace(pack.source(), options_for(server));
    }

    test::SpeechServer server;
    test::FakePack pack;
    std::optional<SpeechAndSound> voice;
};

TEST_F(VoiceTest, TextsAreSpokenInOrderExactlyAsGiven) {
    // Quotes, shell and markup characters, a leading dot, an empty text and UTF-8 must all reach
    // the server byte for byte.
    const Lines texts = {"Vorlan. By Brellisk.",
                         "I've yet to say \"anything\".",
                         "",
                         ".leading dot",
                         "$HOME `id` \\ <b>&amp;</b>",
                         "A1",
                         "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve"};
    for (const auto& text : texts) voice->speak(text);

    Lines expected = texts;
    std::erase(expected, "");  // nothing to say, and no harm to what follows
    ASSERT_TRUE(server.wait_for_lines(expected.size(), patience));
    EXPECT_EQ(server.lines(), expected);
    EXPECT_EQ(voice->lastsaid(), texts.back());
}

TEST_F(VoiceTest, StoreFalseSpeaksButKeepsTheLastSaidText) {
    EXPECT_EQ(voice->lastsaid(), std::nullopt);
    // With both extra arguments false the text is still sent, but lastsaid keeps its earlier
    // value, here none.
    voice->speak("E5", false, false);
    EXPECT_EQ(voice->lastsaid(), std::nullopt);
    voice->speak("It is your turn.");
    voice->speak("It is your turn.", false, false);
    voice->speak("E5", false, false);
    EXPECT_EQ(voice->lastsaid(), "It is your turn.");
    ASSERT_TRUE(server.wait_for_lines(4, patience));
    EXPECT_EQ(server.lines(), (Lines{"E5", "It is your turn.", "It is your turn.", "E5"}));
}

TEST_F(VoiceTest, TwoThreadsSpeakingAndPlayingAtOnceLoseAndMixNothing) {
    auto talk = [&](const std::string& who) {
        for (int i = 0; i < 20; ++i) {
            voice->speak(who + std::to_string(i));
            voice->play("short.ogg");
            EXPECT_TRUE(voice->lastsaid().has_value());
        }
    };
    std::thread computer(talk, "computer ");
    talk("player ");
    computer.join();

    // Each thread's 20 lines must arrive whole and in that thread's own order, however the two
    // interleave.
    ASSERT_TRUE(server.wait_for_lines(40, patience));
    Lines player, computer_lines;
    for (const auto& line : server.lines())
        (line.starts_with("player") ? player : computer_lines).push_back(line);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(player.at(i), "player " + std::to_string(i));
        EXPECT_EQ(computer_lines.at(i), "computer " + std::to_string(i));
    }
    const auto last = voice->lastsaid();
    EXPECT_TRUE(last == "player 19" || last == "computer 19") << *last;
}

TEST(SpeechInterruptTest, InterruptCutsOffSpeechInProgressAndWhatWaitsBehindIt) {
    test::SpeechServerOptions slow;
    slow.speech_time = 3s;
    test::SpeechServer server(slow);
    SpeechOutput speech(options_for(server));
    speech.say("first", false);
    ASSERT_TRUE(server.wait_for_lines(1, patience));  // now being spoken, for 3 s
    speech.say("second", false);
    // true interrupts: it cuts off "first" and drops "second", which is waiting in the queue.
    speech.say("third", true);
    // Without the interrupt "second" would come next, after 3 s.
    ASSERT_TRUE(server.wait_for_lines(2, 2s));
    EXPECT_EQ(server.lines(), (Lines{"first", "third"}));
}

TEST(NoSpeechServerTest, SpeakingIsSilentRaisesNothingAndIsRemembered) {
    test::use_dummy_audio();
    // The empty temporary directory gives a socket path with no server behind it, and autospawn is
    // off, so no connection can be made.
    test::TempDir nowhere("vorlan-nospeech");
    test::FakePack pack;
    SpeechAndSound voice(
        pack.source(),
        {.socket_path = nowhere.path() / "none.sock", .autospawn = false, .voice = {}});
    EXPECT_NO_THROW(voice.speak("Main Menu."));
    EXPECT_NO_THROW(voice.speak("Offline Game.", true));
    EXPECT_EQ(voice.lastsaid(), "Offline Game.");
    // drain returning true shows that the queued texts were dealt with even with no server.
    EXPECT_TRUE(voice.speech().drain(patience));
}

class SpeechOutputTest : public ::testing::Test {
  protected:
    void say(const std::string& text) { speech.say(text, false); }
    bool heard(std::size_t count) { return server.wait_for_lines(count, patience); }

    // The server is declared first, so it is up before SpeechOutput connects and it outlives
    // SpeechOutput.
    test::SpeechServer server;
    SpeechOutput speech{options_for(server)};
};

TEST_F(SpeechOutputTest, SpeechResumesWhenTheServerIsBack) {
    say("before");
    ASSERT_TRUE(heard(1));

    server.stop();
    server.start();
    // Waiting one reconnect interval lets the next say try a new connection.
    std::this_thread::sleep_for(SpeechOutput::reconnect_interval);
    say("after a restart");  // the old connection fails; one reconnect
    ASSERT_TRUE(heard(2));

    server.stop();
    say("while it is gone");
    // The text said while no server runs is dropped; draining before the restart keeps it from
    // reaching the new server.
    ASSERT_TRUE(speech.drain(patience));
    server.start();
    std::this_thread::sleep_for(SpeechOutput::reconnect_interval);
    say("back");
    ASSERT_TRUE(heard(3));
    EXPECT_EQ(server.lines(), (Lines{"before", "after a restart", "back"}));
}

TEST_F(SpeechOutputTest, CallersNeverWaitForAHungServerAndNothingIsLostOnceItAnswers) {
    say("one");
    ASSERT_TRUE(heard(1));

    // pause makes the server stop answering, as a hung one would.
    server.pause();
    EXPECT_TRUE(returns_while_hung(server, [&] {
        for (const char* text : {"two", "three", "four"}) say(text);
    }));
    // Once resumed, the server gets the three texts queued while it hung, in order.
    ASSERT_TRUE(heard(4));
    EXPECT_EQ(server.lines(), (Lines{"one", "two", "three", "four"}));
}

TEST(HungSpeechServerTest, NeitherCancellingNorShuttingDownWaitsForIt) {
    test::SpeechServer server;
    server.pause();
    auto speech = std::make_unique<SpeechOutput>(options_for(server));
    speech->say("never heard", false);
    // Cancelling and destroying a SpeechOutput must both return while the server answers nothing.
    EXPECT_TRUE(returns_while_hung(server, [&] {
        speech->cancel();
        speech->say("nor this", false);
        speech->cancel();
        speech.reset();
    }));
}

// A server that takes a while over each text, as a real one does.
class SpeechCancelTest : public ::testing::Test {
  protected:
    // Each text takes 1.5 s, long enough for cancel to land while one is being said.
    test::SpeechServer server{{.speech_time = 1500ms, .capture_file = {}}};
    SpeechOutput speech{options_for(server)};
};

TEST_F(SpeechCancelTest, CutsOffTheTextBeingSaidAndThoseWaitingButNotThoseAfter) {
    for (const char* text : {"first", "second", "third"}) speech.say(text, false);
    ASSERT_TRUE(server.wait_for_lines(1, patience));  // "first" is being said
    speech.cancel();
    speech.say("after", false);
    ASSERT_TRUE(server.wait_for_whole_lines(1, patience));
    // whole_lines holds only texts heard to the end, and lines holds every text received. "first"
    // was cut off, and "second" and "third" never reached the server.
    EXPECT_EQ(server.whole_lines(), Lines{"after"});
    EXPECT_EQ(server.lines(), (Lines{"first", "after"}));
}

// A cursor moved quickly: each square cuts off the one before.
TEST_F(SpeechCancelTest, QuickCancelsLeaveTheLastTextHeardWhole) {
    for (const char* square : {"A2", "A3", "A4", "A5", "A6"}) {
        // Each cancel cuts off the square before, so only the last one, A6, is heard whole.
        speech.cancel();
        speech.say(square, false);
    }
    ASSERT_TRUE(server.wait_for_whole_lines(1, patience));
    ASSERT_TRUE(speech.drain(patience));
    EXPECT_EQ(server.whole_lines(), Lines{"A6"});
    EXPECT_EQ(server.lines().back(), "A6");
}

// A key pressed just as the text of the one before has reached the server.
TEST_F(SpeechCancelTest, CutsOffATextTheServerHasJustTaken) {
    speech.say("connect", false);
    ASSERT_TRUE(server.wait_for_lines(1, patience));
    speech.cancel();
    // "stale" reaches the server after the cancel above, and the second cancel must cut it off as
    // well.
    speech.say("stale", false);
    ASSERT_TRUE(speech.drain(patience));
    speech.cancel();
    speech.say("latest", false);
    ASSERT_TRUE(server.wait_for_whole_lines(1, patience));
    ASSERT_TRUE(speech.drain(patience));
    EXPECT_EQ(server.whole_lines(), Lines{"latest"});
}

// The other client is a program of its own, as the player's screen reader is.
TEST_F(SpeechCancelTest, ReachesNoOtherClientOfTheServer) {
    const auto other_client_says = [&](const std::string& text) {
        // spd-say runs in its own process group and reaches the server through SPEECHD_ADDRESS, so
        // it is a separate client.
        test::ChildProcess say(
            {"spd-say", "--priority", "message", text},
            {.env = {"SPEECHD_ADDRESS=" + server.address()}, .log = {}, .own_group = true});
        return say.wait() == 0;
    };
    speech.say("ours", false);
    ASSERT_TRUE(server.wait_for_lines(1, patience));
    // Both wait at the server behind "ours".
    ASSERT_TRUE(other_client_says("theirs"));
    ASSERT_TRUE(other_client_says("theirs too"));
    // Our cancel must stop only "ours"; both texts of the other client are then heard whole.
    speech.cancel();
    ASSERT_TRUE(server.wait_for_whole_lines(2, patience));
    EXPECT_EQ(server.whole_lines(), (Lines{"theirs", "theirs too"}));
}

// The server as the game finds it: at the address in the environment, with libspeechd
// free to start it through the server's spawn command.
class SpeechServerGoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clients find the server through the environment, so the SpeechOutput below uses default
        // options and libspeechd may spawn the server.
        server.point_clients_here();
        speech.emplace();
        speech->say("before", false);
        ASSERT_TRUE(server.wait_for_lines(1, patience));
    }
    // The spawn command's arguments when libspeechd asks for this server.
    std::string spawn_request() const {
        return "--spawn --communication-method unix_socket --socket-path " +
               server.socket_path().string();
    }

    test::SpeechServer server;
    std::optional<SpeechOutput> speech;
};

TEST_F(SpeechServerGoneTest, TheLibraryStartsItAgainAndTheNextTextsAreHeard) {
    // After a kill and one reconnect interval, the next say reconnects and libspeechd asks the
    // spawn command once.
    server.kill();
    std::this_thread::sleep_for(SpeechOutput::reconnect_interval);
    speech->say("after", false);
    speech->say("and on", false);
    ASSERT_TRUE(server.wait_for_lines(3, patience));
    EXPECT_EQ(server.lines(), (Lines{"before", "after", "and on"}));
    EXPECT_EQ(server.spawn_requests(), Lines{spawn_request()});
}

// A connection lost within the reconnect interval of its making is made again at once.
TEST_F(SpeechServerGoneTest, GoneSoonAfterConnectingItIsStartedAgainForTheNextText) {
    server.kill();
    speech->say("after", false);
    ASSERT_TRUE(server.wait_for_lines(2, patience));
    EXPECT_EQ(server.lines(), (Lines{"before", "after"}));
    EXPECT_EQ(server.spawn_requests(), Lines{spawn_request()});
}

TEST_F(SpeechServerGoneTest, WhileItCannotBeStartedTextsAreDroppedAndItIsTriedOnceASecond) {
    // With spawning refused and the server killed, 15 texts go out 100 ms apart, about 1.5 s in
    // all.
    server.refuse_spawning(true);
    server.kill();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 15; ++i) {
        speech->say("unheard " + std::to_string(i), false);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(speech->drain(patience));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const Lines requests = server.spawn_requests();
    EXPECT_FALSE(requests.empty());
    // Spawn attempts are bounded by the first one plus one per reconnect interval. For instance,
    // were the interval 1 s, 1.6 s elapsed would allow 1 + 1 = 2.
    EXPECT_LE(requests.size(),
              static_cast<std::size_t>(1 + elapsed / SpeechOutput::reconnect_interval));
    for (const auto& request : requests) EXPECT_EQ(request, spawn_request());

    server.refuse_spawning(false);
    std::this_thread::sleep_for(SpeechOutput::reconnect_interval);
    // Once spawning is allowed again, the next attempt after an interval restarts the server; the
    // texts dropped meanwhile are never heard.
    speech->say("back", false);
    ASSERT_TRUE(server.wait_for_lines(2, patience));
    EXPECT_EQ(server.lines(), (Lines{"before", "back"}));
}

// Where no server was found at the first text, the later attempts only look for one: the
// game starts no program once a second for as long as it speaks.
TEST_F(SpeechServerGoneTest, NeverFoundItIsStartedOnlyByTheFirstAttempt) {
    // The first SpeechOutput is removed before the server is killed, so the new one never finds a
    // server.
    speech.reset();
    server.refuse_spawning(true);
    server.kill();
    speech.emplace();
    for (int i = 0; i < 25; ++i) {
        speech->say("unheard " + std::to_string(i), false);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(speech->drain(patience));
    // 25 texts over about 2.5 s still lead to a single spawn request, the one from the first
    // attempt.
    EXPECT_EQ(server.spawn_requests(), Lines{spawn_request()});
}

}  // namespace
}  // namespace vorlan::platform
