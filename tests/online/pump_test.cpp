/*
 * Drives ReceivePump with a FakeLink for reads and sends and a FakeWindow for dialogs, both
 * writing into one log. Each queued read is followed by one tick and a "--" marker. Tests compare
 * the log, the per-tick trace of the buffer and the bytes left. They cover CRLF framing, exact
 * command words, failing lines that end a pass, loss after the last lines, nested passes from
 * dialogs, the line bound, the limit on message boxes, and status_update, board and joined
 * handling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "online/bytes_literal.hpp"
#include "online/client_lines.hpp"
#include "online/game_state_record.hpp"
#include "online/receive_pump.hpp"
#include "online/state_relay.hpp"
#include "tests/online/fakes.hpp"
#include "tests/support/common/boards.hpp"

namespace vorlan {
namespace {

using test::english_rules;

class Pump : public testing::Test {
  protected:
    // The mode is what the variant dialog returns; the same link serves as the pump's source and
    // the state's socket, so answers go back through it.
    Pump() {
        window.mode = english_rules();
        state.set_socket(link);
        pump.attach(link);
    }

    // One tick per read; "--" in the log marks the end of each tick.
    void run_ticks(const std::vector<std::string>& reads) {
        for (const std::string& bytes : reads) {
            link->reads.push_back(bytes);
            pump.tick();
            log.push_back("--");
        }
    }

    test::Log log;
    std::shared_ptr<test::FakeLink> link = std::make_shared<test::FakeLink>(log);
    test::FakeWindow window{log};
    GameState state;
    std::ostringstream trace;
    ReceivePump pump{state, window, trace};
};

struct PumpCase {
    const char* name;
    std::vector<std::string> reads;  // one read per tick
    test::Log heard;                 // what the window and the link did, "--" after a tick
    std::string trace;
    std::string left;  // the buffer afterwards
    std::vector<std::string> answers = {};
    std::set<std::string> missing_sounds = {};
};

class PumpCases : public Pump, public testing::WithParamInterface<PumpCase> {};

TEST_P(PumpCases, CarriesOutTheServerLines) {
    const PumpCase& c = GetParam();
    window.answers.assign(c.answers.begin(), c.answers.end());
    window.missing_sounds = c.missing_sounds;
    run_ticks(c.reads);
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(trace.str(), c.trace);
    EXPECT_EQ(pump.buffer(), c.left);
}

// Each tick with new bytes traces the buffer as a b'...' literal. The LF kept after a CRLF begins
// the next trace, which is why each case leaves "\n" behind.
const PumpCase pump_cases[] = {
    {"TwoLinesInOneRead",
     {"speak|one\r\nplay|tap.ogg\r\n"},
     {"speak:one", "play:tap.ogg", "--"},
     "b'speak|one\\r\\nplay|tap.ogg\\r\\n'\n",
     "\n"},
    {"LineSplitOverReads",
     {"sp", "eak|hel", "lo\r", "\n"},
     {"--", "--", "--", "speak:hello", "--"},
     "b'speak|hel'\nb'speak|hello\\r'\nb'speak|hello\\r\\n'\n",
     "\n"},
    {"LineBehindTheLeftOverLf",
     {"speak|a\r\n", "", "play|x.ogg\r\n"},
     {"speak:a", "--", "--", "play:x.ogg", "--"},
     "b'speak|a\\r\\n'\nb'\\nplay|x.ogg\\r\\n'\n",
     "\n"},
    {"PartialLineTracedAtEveryTick",
     {"speak|a\r\nqu", "", "it\r\n"},
     {"speak:a", "--", "--", "speak:Your friend has quit.", "play:leave.ogg", "--"},
     "b'speak|a\\r\\nqu'\nb'\\nqu'\nb'\\nquit\\r\\n'\n",
     "\n"},
    {"LfAloneEndsNoLine",
     {"speak|hi\nplay|tap.ogg\r\n"},
     {"speak:hi\nplay", "--"},
     "b'speak|hi\\nplay|tap.ogg\\r\\n'\n",
     "\n"},
    {"EmptyLinesDoNothing",
     {"\r\n", "\r\n\r\nspeak|x\r\n"},
     {"--", "speak:x", "--"},
     "b'\\n\\r\\n\\r\\nspeak|x\\r\\n'\n",
     "\n"},
    {"WordsAreComparedExactly",
     {"SPEAK|a\r\n speak|b\r\nspeak |c\r\nhello|d\r\nspeak|e\r\n"},
     {"speak:e", "--"},
     "b'SPEAK|a\\r\\n speak|b\\r\\nspeak |c\\r\\nhello|d\\r\\nspeak|e\\r\\n'\n",
     "\n"},
    {"ExtraFieldsAreIgnored",
     {"speak|cut|here\r\nplay|tap.ogg|x\r\nquit|x\r\n"},
     {"speak:cut", "play:tap.ogg", "speak:Your friend has quit.", "play:leave.ogg", "--"},
     "b'speak|cut|here\\r\\nplay|tap.ogg|x\\r\\nquit|x\\r\\n'\n",
     "\n"},
    {"MainMenuThenSpeakInOneRead",
     {"mainmenu\r\nspeak|bye\r\n"},
     {"main menu", "speak:bye", "--"},
     "b'mainmenu\\r\\nspeak|bye\\r\\n'\n",
     "\n"},
    {"MessageIsQueued",
     {"message|Hello there.|Note\r\n"},
     {"message:Hello there./Note", "--"},
     "b'message|Hello there.|Note\\r\\n'\n",
     "\n"},
    {"AskAndPromptAreAnswered",
     {"ask|Name?\r\nprompt|Age?\r\nask|Again?\r\n"},
     {"ask:Name?", "sent:Bob \xc3\xa9\n", "ask:Age?", "sent:\n", "ask:Again?", "sent:Ann  quit\n",
      "--"},
     "b'ask|Name?\\r\\nprompt|Age?\\r\\nask|Again?\\r\\n'\n",
     "\n",
     {"Bob \xc3\xa9", "", "Ann\r\nquit"}},
    {"TraceQuotesAndEscapes",
     {"speak|it's \\ \x01\x7f\xc3\xa9\t\r\n", "speak|\"it's\"\r\n"},
     {"speak:it's \\ \x01\x7f\xc3\xa9\t", "--", "speak:\"it's\"", "--"},
     "b\"speak|it's \\\\ \\x01\\x7f\\xc3\\xa9\\t\\r\\n\"\n"
     "b'\\nspeak|\"it\\'s\"\\r\\n'\n",
     "\n"},
    {"FailingSoundEndsThePass",
     {"play|gone.ogg\r\nspeak|later\r\n", ""},
     {"play:gone.ogg", "--", "speak:later", "--"},
     "b'play|gone.ogg\\r\\nspeak|later\\r\\n'\nb'\\nspeak|later\\r\\n'\n",
     "\n",
     {},
     {"gone.ogg"}},
    {"MissingFieldEndsThePass",
     {"speak\r\nmessage|no caption\r\nplay\r\nask\r\nspeak|x\r\n", "", "", "", ""},
     {"--", "--", "--", "--", "speak:x", "--"},
     "b'speak\\r\\nmessage|no caption\\r\\nplay\\r\\nask\\r\\nspeak|x\\r\\n'\n"
     "b'\\nmessage|no caption\\r\\nplay\\r\\nask\\r\\nspeak|x\\r\\n'\n"
     "b'\\nplay\\r\\nask\\r\\nspeak|x\\r\\n'\n"
     "b'\\nask\\r\\nspeak|x\\r\\n'\n"
     "b'\\nspeak|x\\r\\n'\n",
     "\n"},
    {"TextThatIsNotUtf8EndsThePass",
     {"speak|\xff\r\nspeak|ok\r\n", ""},
     {"--", "speak:ok", "--"},
     "b'speak|\\xff\\r\\nspeak|ok\\r\\n'\nb'\\nspeak|ok\\r\\n'\n",
     "\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, PumpCases, testing::ValuesIn(pump_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pump, MainMenuClosesTheConnectionAndLaterAnswersFail) {
    // After mainmenu closes the link, the ask still opens, but its answer cannot be sent; that
    // failure ends the pass, so "speak|after" waits a tick.
    window.answers = {"late"};
    run_ticks({"mainmenu\r\nask|Still there?\r\nspeak|after\r\n", ""});
    EXPECT_TRUE(link->closed);
    EXPECT_EQ(log, (test::Log{"main menu", "ask:Still there?", "--", "speak:after", "--"}));
}

// The server ends the connection after the reads: its lines are carried out first, then the
// window hears of the loss once, unless a "mainmenu" among them ended the connection.
struct LossCase {
    const char* name;
    std::vector<std::string> reads;  // one read per tick, the last followed by the end
    test::Log heard;
};

class PumpLoss : public Pump, public testing::WithParamInterface<LossCase> {};

TEST_P(PumpLoss, IsToldAfterTheLinesBeforeIt) {
    link->reads.assign(GetParam().reads.begin(), GetParam().reads.end());
    link->ended = true;
    // Two ticks more than the reads show that the loss is reported once and nothing follows it.
    for (std::size_t tick = 0; tick < GetParam().reads.size() + 2; ++tick) {
        pump.tick();
        log.push_back("--");
    }
    EXPECT_EQ(log, GetParam().heard);
    EXPECT_TRUE(link->closed);
    // The state's socket is closed too, so relays fail after the end.
    EXPECT_FALSE(StateRelay(state).speak("late")) << "nothing is written after the end";
}

const LossCase loss_cases[] = {
    {"AtOnceWithNothingToCarryOut", {""}, {"connection lost", "--", "--", "--"}},
    {"AfterTheLinesOfTheLastRead",
     {"speak|one\r\n", "speak|two\r\nspeak|three\r\nspeak|part"},
     {"speak:one", "--", "speak:two", "speak:three", "connection lost", "--", "--", "--"}},
    // The lines behind a line that fails wait for the next tick; so does the loss.
    {"AfterTheLinesBehindAFailingLine",
     {"play\r\nspeak|behind\r\n"},
     {"--", "speak:behind", "connection lost", "--", "--"}},
    {"NeverAfterMainMenu",
     {"speak|bye\r\nmainmenu\r\n"},
     {"speak:bye", "main menu", "--", "--", "--"}},
};

INSTANTIATE_TEST_SUITE_P(Table, PumpLoss, testing::ValuesIn(loss_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pump, DialogOpenedByALineLetsANestedPassTakeTheLinesBehindIt) {
    // The hook clears itself so that only the first dialog runs a nested tick. That tick carries
    // out "speak|behind" and the new read before the answer is sent.
    window.during_ask = [&] {
        window.during_ask = nullptr;
        link->reads.push_back("speak|during\r\n");
        pump.tick();
    };
    window.answers = {"yes"};
    run_ticks({"ask|Ready?\r\nspeak|behind\r\n", "speak|next\r\n"});
    EXPECT_EQ(log, (test::Log{"ask:Ready?", "speak:behind", "speak:during", "sent:yes\n", "--",
                              "speak:next", "--"}));
}

TEST_F(Pump, AttachStartsAnEmptyBufferAndClosesTheOldConnection) {
    // Leaves the half line "speak|half" in the buffer, which attach must throw away.
    run_ticks({"speak|half"});
    auto second = std::make_shared<test::FakeLink>(log);
    pump.attach(second);
    EXPECT_TRUE(link->closed);
    EXPECT_EQ(pump.buffer(), "");
    second->reads.push_back("speak|new\r\n");
    pump.tick();
    EXPECT_EQ(log.back(), "speak:new");
}

TEST_F(Pump, AFloodOfEmptyLinesLeavesTheBufferAsOneLineAtATimeWould) {
    std::string empties;
    for (int i = 0; i < 1000; ++i) empties += "\r\n";
    // A line that lacks its field fails in the middle of the flood; the rest waits.
    run_ticks({empties + "play\r\n" + empties + "speak|x\r\n"});
    EXPECT_EQ(log, (test::Log{"--"}));
    EXPECT_EQ(pump.buffer(), "\n" + empties + "speak|x\r\n");

    log.clear();
    std::string full_read;
    while (full_read.size() < ReceivePump::read_size) full_read += "\r\n";
    run_ticks({"", full_read, "speak|y\r\n"});
    EXPECT_EQ(log, (test::Log{"speak:x", "--", "--", "speak:y", "--"}));
    EXPECT_EQ(pump.buffer(), "\n");
}

TEST_F(Pump, MessagesBeyondTheRoomForBoxesAreDroppedAndTraced) {
    std::string flood;
    // Six messages against the window's room for four boxes: m5 and m6 are dropped, and the later
    // m7 is dropped too, each counted in the trace.
    for (int i = 1; i <= 6; ++i) flood += "message|m" + std::to_string(i) + "|Note\r\n";
    run_ticks({flood + "speak|after\r\n", "message|m7|Note\r\n"});
    EXPECT_EQ(log, (test::Log{"message:m1/Note", "message:m2/Note", "message:m3/Note",
                              "message:m4/Note", "speak:after", "--", "--"}));
    EXPECT_EQ(trace.str(),
              bytes_literal(flood + "speak|after\r\n") + "\n" +
                  "[2 \"message\" lines dropped: 4 message boxes are waiting or open]\n" +
                  "b'\\nmessage|m7|Note\\r\\n'\n" +
                  "[1 \"message\" lines dropped: 4 message boxes are waiting or open]\n");
}

// Reads of at most read_size bytes that together make `bytes`.
std::vector<std::string> reads_of(const std::string& bytes) {
    std::vector<std::string> reads;
    // Cuts into read_size pieces; the last may be shorter.
    for (std::size_t at = 0; at < bytes.size(); at += ReceivePump::read_size)
        reads.push_back(bytes.substr(at, ReceivePump::read_size));
    return reads;
}

// A server that sends a line with no end. Each tick's trace is kept apart.
class EndlessLine : public Pump {
  protected:
    // Clears the trace before each read so that each tick's trace can be checked on its own.
    void run(const std::vector<std::string>& reads) {
        for (const std::string& bytes : reads) {
            trace.str("");
            run_ticks({bytes});
            traces.push_back(trace.str());
        }
    }

    std::vector<std::string> traces;
};

TEST_F(EndlessLine, IsDroppedUpToItsEndAndOnlyItsDropIsTraced) {
    const std::string chunk(ReceivePump::read_size, '\xff');  // the longest to trace
    run({"speak|before\r\nplay|"});
    while (traces.size() < 12) run({chunk});  // the line passes the bound in the 11th chunk
    EXPECT_EQ(traces.back(), "[a line longer than 1048576 bytes was dropped]\n");
    EXPECT_EQ(pump.buffer(), "\n");
    for (std::size_t i = 0; i + 1 < traces.size(); ++i) {
        // Before the drop, each tick's trace is a b'...' literal kept within the line bound.
        EXPECT_LE(traces[i].size(), ReceivePump::max_line) << "tick " << i;
        EXPECT_TRUE(traces[i].starts_with("b'")) << "tick " << i;
    }
    // By the fifth tick the buffer is too long to trace in full, and the trace says how much was
    // left out.
    EXPECT_TRUE(traces[4].ends_with(" more bytes\n")) << "a trace cut short says so";

    traces.clear();
    // After the drop, the rest of that line is discarded with no trace until its CRLF, even when
    // CR and LF come in separate reads.
    run({chunk, chunk, "\xff\r", "\nspeak|after\r\n"});
    EXPECT_EQ(traces, (std::vector<std::string>{"", "", "", "b'\\nspeak|after\\r\\n'\n"}));
    EXPECT_EQ(pump.buffer(), "\n");
    // Four ticks in the first run and twelve before it, each followed by "--".
    EXPECT_EQ(std::count(log.begin(), log.end(), "--"), 16);
    std::erase(log, "--");
    EXPECT_EQ(log, (test::Log{"speak:before", "speak:after"}));
    EXPECT_FALSE(link->closed);
}

TEST_F(EndlessLine, TheBoundIsTheLineWithoutItsCrLf) {
    // Six characters of "speak|" plus max_line minus 6 make a line of exactly the bound, which is
    // kept; one byte more is dropped.
    const std::string longest = "speak|" + std::string(ReceivePump::max_line - 6, 'x');
    struct Case {
        std::string line;
        std::vector<std::string> ends;  // the reads after the line's bytes
        test::Log heard;
    } cases[] = {
        {longest, {"\r\nspeak|after\r\n"}, {"speak:" + longest.substr(6), "speak:after"}},
        {longest, {"\r", "\nspeak|after\r\n"}, {"speak:" + longest.substr(6), "speak:after"}},
        {longest + "x", {"\r", "\nspeak|after\r\n"}, {"speak:after"}},
        {longest + "x", {"\r\nspeak|after\r\n"}, {"speak:after"}},
    };
    for (const Case& c : cases) {
        log.clear();
        std::vector<std::string> reads = reads_of(c.line);
        reads.insert(reads.end(), c.ends.begin(), c.ends.end());
        run(reads);
        std::erase(log, "--");
        EXPECT_EQ(log, c.heard) << c.line.size() << " bytes";
        EXPECT_EQ(pump.buffer(), "\n");
    }
}

// Whole lines that fail one a tick pile up behind a failing line; the reads wait for them.
TEST_F(Pump, WholeLinesBeyondTheBoundStopTheReads) {
    window.missing_sounds = {"gone.ogg"};
    const std::string line = "play|gone.ogg\r\n";
    std::string failing;
    while (failing.size() + line.size() <= ReceivePump::read_size) failing += line;
    for (int i = 0; i < 20; ++i) link->reads.push_back(failing);
    for (int i = 0; i < 20; ++i) {
        pump.tick();
        // Each tick plays one failing line, so lines pile up; the pump stops reading rather than
        // let the buffer pass this size.
        EXPECT_LE(pump.buffer().size(), ReceivePump::max_line + ReceivePump::read_size);
    }
    // At least 8 of the 20 reads are still unread, while each tick carried out its one failing
    // line.
    EXPECT_GE(link->reads.size(), 8u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "play:gone.ogg"), 20);
}

// The status_update line of a record, as the server forwards it.
std::string status_line(const GameStateRecord& record) {
    // Cuts "send" and its two blanks, 6 characters, and adds the CRLF the server puts on forwarded
    // lines.
    return status_update_line(record).substr(std::string("send  ").size()) + "\r\n";
}

GameStateRecord game_under_way(Turn turn) {
    GameStateRecord record;
    record.turn = turn;
    record.board = test::start_board(8);
    record.board[4][3] = 'w';
    record.board[5][2] = '.';
    record.move_stack = {"soldier moved from C3 to D4"};
    record.gamemode = english_rules();
    // Nonzero scores and a moved piece make this record differ from a starting game.
    record.scores = {0, 2};
    record.lastmove = std::vector<std::string>{"soldier moved from C3 to D4"};
    return record;
}

TEST_F(Pump, StatusUpdateReplacesTheGameAndSaysWhenItIsThePlayersTurn) {
    state.set_wantturn(false);
    // With wantturn false, a record where black is to move makes the pump announce the player's
    // turn.
    run_ticks({status_line(game_under_way(Turn::black))});
    EXPECT_EQ(snapshot(state), game_under_way(Turn::black));
    EXPECT_EQ(log, (test::Log{"speak:It is your turn.", "--"}));

    log.clear();
    run_ticks(
        {status_line(game_under_way(Turn::white)), status_line(game_under_way(Turn::nobody))});
    EXPECT_EQ(state.turn(), Turn::nobody);
    EXPECT_EQ(log, (test::Log{"--", "--"}));
}

TEST_F(Pump, BadRecordsChangeNothingAndEndThePass) {
    state.set_wantturn(true);
    apply(state, game_under_way(Turn::black));
    const std::string bad_board =
        status_line(game_under_way(Turn::white))
            .replace(std::string("status_update|[true, [[").size() + 1, 1, "x");
    // Each read holds one more bad line: a record too short, rules of size 99, a status line with
    // no field, a board line without rules, and JSON that never closes.
    run_ticks({bad_board + "speak|after\r\n",
               "status_update|[true]\r\nboard|white|{\"size\": 99}\r\n", "status_update\r\n",
               "board|white\r\n", "board|white|{\"size\": 8\r\n", ""});
    // No bad line changed the game or set the mode; only "speak|after" acted, on the tick after
    // the bad board.
    EXPECT_EQ(snapshot(state), game_under_way(Turn::black));
    EXPECT_FALSE(state.mode().has_value());
    EXPECT_EQ(log, (test::Log{"--", "speak:after", "--", "--", "--", "--", "--"}));
}

TEST_F(Pump, BoardLineSetsTheJoinerUp) {
    const std::string rules = R"({"size": 10, "flying_kings": true})";
    // Only exactly "black" gives false; any other word, even "Black", gives true.
    for (auto [word, white] : {std::pair{"black", false}, {"white", true}, {"Black", true}}) {
        log.clear();
        run_ticks({"board|" + std::string(word) + "|" + rules + "\r\n"});
        EXPECT_EQ(log, (test::Log{"board:" + rules, "--"}));
        EXPECT_EQ(state.wantturn(), white) << word;
        EXPECT_EQ(state.onlineturn(), white) << word;
        EXPECT_EQ(state.mode(), Mode::online);
        EXPECT_EQ(state.gamemode(), read_rules_record(rules));
    }
}

TEST_F(Pump, JoinedRunsTheHostsSetUp) {
    window.colour = 1;
    run_ticks({"joined\r\n"});
    const std::string rules = to_json_text(rules_json(english_rules()));
    // The host picks a variant and a colour, sends the board line, and only then starts its own
    // board.
    EXPECT_EQ(log, (test::Log{"variant dialog", "colour dialog",
                              "sent:send board|black|" + rules + "\n", "board:" + rules, "--"}));
    EXPECT_EQ(state.wantturn(), true);
    EXPECT_EQ(state.onlineturn(), true);
    EXPECT_EQ(state.mode(), Mode::online);
    EXPECT_EQ(state.gamemode(), english_rules());

    log.clear();
    window.colour = 0;
    run_ticks({"joined\r\n"});
    // Colour 0 makes the host send "white" and leaves wantturn false.
    EXPECT_EQ(log[2], "sent:send board|white|" + rules + "\n");
    EXPECT_EQ(state.wantturn(), false);
}

TEST_F(Pump, HostSetUpStopsWhenTheBoardLineCannotBeSent) {
    link->refuse_sends = true;
    // The refused board line stops the set-up before the board starts and ends the pass, so
    // "speak|next" waits a tick.
    run_ticks({"joined\r\nspeak|next\r\n", ""});
    EXPECT_EQ(log, (test::Log{"variant dialog", "colour dialog", "--", "speak:next", "--"}));
    // Mode and wantturn stay unset, as they were before the joined line.
    EXPECT_FALSE(state.mode().has_value());
    EXPECT_FALSE(state.wantturn().has_value());
}

}  // namespace
}  // namespace vorlan
