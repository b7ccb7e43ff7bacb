/*
 * These tests cover ComputerTurnWorker, which runs one turn at a time on a thread of its own, and
 * SteadyTurnClock, whose waits a stop token can cut short. Atomic flags with wait and notify keep
 * the test thread in step with the worker. The HourLongWaits clock makes a turn that can only end
 * if a stop wakes its wait, so a test that hangs means a stop was not delivered.
 */
#include "ai/turn_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "online/state_relay.hpp"
#include "tests/ai/support.hpp"
#include "tests/ai/turn_fakes.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/recorders.hpp"

namespace vorlan {
namespace {

using namespace std::chrono_literals;
using test::Log;

// Returns once the flag is no longer false, that is, after raise().
void wait_for(const std::atomic<bool>& flag) { flag.wait(false); }
void raise(std::atomic<bool>& flag) {
    flag = true;
    // Without this notify, a thread blocked in wait_for might not wake.
    flag.notify_all();
}

TEST(SteadyTurnClock, WaitWakesAtOnceOnStop) {
    SteadyTurnClock clock;
    const auto before = clock.now();
    // A default stop_token cannot be stopped, so this wait must last the full 10 ms.
    clock.sleep_for(TurnClock::Seconds(0.01), {});
    EXPECT_GE(clock.now() - before, 10ms);

    // An hour-long wait: the test only ends if the stop wakes it.
    std::jthread sleeper([&](std::stop_token stop) { clock.sleep_for(1h, stop); });
    sleeper.request_stop();
    sleeper.join();
}

// The real clock, but every wait is an hour long: a turn only ends if its wait wakes.
struct HourLongWaits : TurnClock {
    TimePoint now() override { return real.now(); }
    void sleep_for(Seconds, std::stop_token stop) override {
        // Raised before sleeping, so the test knows the turn has reached its wait before it stops
        // it.
        raise(waiting);
        real.sleep_for(1h, stop);
    }
    SteadyTurnClock real;
    std::atomic<bool> waiting{false};
};

class TurnWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state.set_gamemode(test::record_of("english"));
        state.set_board(board);
        state.set_wantturn(true);
        state.set_turn(Turn::black);
        state.set_move_stack({});
    }
    // The random draw returns its lower bound.
    ComputerTurn turn(TurnClock& clock) {
        return {state,
                ai,
                voice,
                relay,
                [this] { log.push_back("leave_board"); },
                clock,
                [](double low, double) { return low; }};
    }

    const Board board = test::board_with(8, {{2, 1, 'b'}, {3, 2, 'w'}, {4, 3, 'w'}});
    Log log;
    GameState state;
    StateRelay relay{state};
    AI ai;
    test::RecordingVoice<> voice{log};
};

TEST_F(TurnWorkerTest, StopWakesTheTurnFromItsWaitAndItDoesNothingMore) {
    HourLongWaits clock;
    ComputerTurnWorker worker;
    worker.start(turn(clock));
    wait_for(clock.waiting);
    worker.stop_and_join();
    EXPECT_FALSE(worker.running());
    // HourLongWaits does not log, so an empty log means no sentence or sound came after the
    // stopped wait.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state.board(), board);
    EXPECT_EQ(state.turn(), Turn::black);
}

TEST_F(TurnWorkerTest, StopRequestReturnsOnlyAfterTheEffectUnderWay) {
    test::FakeClock clock{log};
    std::atomic<bool> speaking{false}, release{false}, stop_returned{false};
    // The voice blocks inside the first sentence until the test releases it.
    voice.on_speak = [&](const std::string&) {
        raise(speaking);
        wait_for(release);
    };
    ComputerTurnWorker worker;
    worker.start(turn(clock));
    wait_for(speaking);
    std::thread stopper([&] {
        worker.request_stop();
        raise(stop_returned);
    });
    std::this_thread::sleep_for(50ms);
    // After 50 ms request_stop has still not returned, because the worker is blocked in the
    // sentence.
    EXPECT_FALSE(stop_returned);
    raise(release);
    stopper.join();
    worker.stop_and_join();
    // The turn ends after the sentence: no move sound is played and the board is unchanged.
    EXPECT_EQ(log, (Log{test::slept(2), "Opponent moves soldier from B6 to A5."}));
    EXPECT_EQ(state.board(), board);
}

// A turn that has handed the turn back may still be speaking when the player's next move
// starts another: the new one waits for it, and does not cut it short.
TEST(ComputerTurnWorker, NextTurnWaitsForThePreviousOneToFinish) {
    ComputerTurnWorker worker;
    std::atomic<bool> release{false};
    Log log;
    worker.start([&](std::stop_token stop) {
        wait_for(release);
        log.push_back(stop.stop_requested() ? "first stopped" : "first finished");
    });
    EXPECT_TRUE(worker.running());
    std::jthread releaser([&] {
        std::this_thread::sleep_for(20ms);
        raise(release);
    });
    // This call blocks until the first turn ends, and it does not stop it, as "first finished" in
    // the log shows.
    worker.start([&](std::stop_token) { log.push_back("second"); });
    worker.stop_and_join();
    EXPECT_EQ(log, (Log{"first finished", "second"}));
    EXPECT_FALSE(worker.running());
}

TEST(ComputerTurnWorker, DestructionStopsAndJoinsARunningTurn) {
    bool woke = false;
    {
        ComputerTurnWorker worker;
        worker.start([&](std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any cv;
            std::unique_lock lock(mutex);
            // The predicate is always false, so only the worker's stop request, sent on
            // destruction, ends this wait.
            cv.wait(lock, stop, [] { return false; });
            woke = true;
        });
    }
    EXPECT_TRUE(woke);
}

TEST(ComputerTurnWorker, FailingTurnEndsQuietly) {
    ComputerTurnWorker worker;
    // The exception is not allowed out of the worker, and the worker still ends up not running.
    worker.start([](std::stop_token) { throw std::runtime_error("search failed"); });
    worker.stop_and_join();
    EXPECT_FALSE(worker.running());
}

}  // namespace
}  // namespace vorlan
