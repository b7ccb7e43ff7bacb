#include "rules/game_state.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace vorlan {
namespace {

TEST(GameState, StartValues) {
    GameState s;
    EXPECT_TRUE(s.movement().empty());
    EXPECT_EQ(s.scores(), (Scores{0, 0}));
    EXPECT_FALSE(s.lastmove().has_value());  // the marker
    EXPECT_FALSE(s.gamemode().has_value());  // the placeholder "standard"
    EXPECT_FALSE(s.turn().has_value());
    EXPECT_FALSE(s.wantturn().has_value());
    EXPECT_FALSE(s.socket());
    EXPECT_THROW(s.board(), UnsetField);
    EXPECT_THROW(s.move_stack(), UnsetField);
    EXPECT_FALSE(s.is_players_turn());
}

TEST(GameState, TurnAgreement) {
    GameState s;
    s.set_wantturn(true);
    s.set_turn(Turn::white);
    EXPECT_TRUE(s.is_players_turn());
    s.set_turn(Turn::black);
    EXPECT_FALSE(s.is_players_turn());
    s.set_turn(Turn::nobody);
    EXPECT_FALSE(s.is_players_turn());
    s.set_wantturn(false);
    EXPECT_FALSE(s.is_players_turn());
}

// Writers and readers on two threads; under ThreadSanitizer every access must be clean,
// and a reader always sees whole values.
TEST(GameState, ConcurrentAccessesAreAtomic) {
    GameState s;
    s.set_board(Board(8, std::string(8, '.')));
    s.set_move_stack({});
    constexpr int rounds = 2000;
    std::thread writer([&] {
        for (int i = 0; i < rounds; ++i) {
            s.set_cell(i % 8, (i + 1) % 8, (i % 2) ? 'w' : '.');
            s.add_score(i % 2, 1);
            s.append_move("move " + std::to_string(i));
            s.append_lastmove("sentence");
            s.push_movement({i % 8, i % 8});
            s.set_turn(i % 2 ? Turn::white : Turn::black);
        }
    });
    std::size_t seen = 0;
    for (int i = 0; i < rounds; ++i) {
        Board b = s.board();
        ASSERT_EQ(b.size(), 8u);
        for (const auto& row : b) ASSERT_EQ(row.size(), 8u);
        auto moves = s.move_stack();
        ASSERT_GE(moves.size(), seen);
        seen = moves.size();
        (void)s.scores();
        (void)s.lastmove();
        (void)s.movement();
        (void)s.turn();
    }
    writer.join();
    EXPECT_EQ(s.move_stack().size(), static_cast<std::size_t>(rounds));
    EXPECT_EQ(s.scores()[0] + s.scores()[1], rounds);
}

// The watcher is told of each change of the board, after it, and may read the state then.
TEST(GameState, BoardWatcherHearsEachChangeOfTheBoard) {
    GameState s;
    std::vector<Board> seen;
    s.watch_board([&] { seen.push_back(s.board()); });
    s.set_board({"..", ".."});
    s.set_cell(0, 1, 'w');
    EXPECT_THROW(s.set_cell(2, 0, 'b'), std::out_of_range);
    s.set_scores({1, 2});
    s.set_turn(Turn::black);
    s.set_cursor(0, 1);
    s.set_movement({{0, 1}});
    EXPECT_EQ(seen, (std::vector<Board>{{"..", ".."}, {".w", ".."}}));

    int replaced = 0;
    s.watch_board([&] { ++replaced; });
    s.set_cell(1, 0, 'B');
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(replaced, 1);
    s.watch_board({});
    s.set_board({"."});
    EXPECT_EQ(replaced, 1);
}

TEST(GameState, BoardWatcherWithoutABoardIsNotTold) {
    GameState s;
    int told = 0;
    s.watch_board([&] { ++told; });
    EXPECT_THROW(s.set_cell(0, 0, 'w'), UnsetField);
    EXPECT_EQ(told, 0);
}

// A watcher replaced while another thread changes the board: every call runs on a watcher
// that is still whole, and once replaced a watcher is told nothing new.
TEST(GameState, BoardWatcherReplacedWhileTheBoardChanges) {
    GameState s;
    s.set_board(Board(8, std::string(8, '.')));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done; ++i) s.set_cell(i % 8, (i + 1) % 8, (i % 2) ? 'w' : '.');
    });
    std::atomic<long> total{0};
    for (int round = 0; round < 500; ++round) {
        auto count = std::make_shared<std::atomic<long>>(0);
        s.watch_board([count, &total] {
            ++*count;
            ++total;
        });
        std::this_thread::yield();
    }
    while (total == 0) std::this_thread::yield();
    s.watch_board({});
    const long after_removal = total;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    done = true;
    writer.join();
    // A call already under way when the watcher was removed may still end; no new one starts.
    EXPECT_LE(total - after_removal, 1);
}

}  // namespace
}  // namespace vorlan
