// The shared game state: one set of fields read and written by the GUI thread, the
// computer's turn and the connection thread. Each accessor is one atomic access under
// the state's single mutex; no sequence of accesses is atomic as a whole, and the lock
// is never held while speaking, playing, sending or calling the window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.hpp"
#include "rules/rules_record.hpp"
#include "rules/voice.hpp"

namespace vorlan {

// Whose move it is. `nobody` is the third value, set when the computer was left without
// a legal move: no side may move under it.
enum class Turn : int { black = 0, white = 1, nobody = -1 };

// `turn`, `wantturn` and `onlineturn` hold a colour as a flag, true for white, the form in
// which saved games and the game-state record carry it.
constexpr Colour colour_of_flag(bool white) { return white ? Colour::white : Colour::black; }

inline Turn turn_of(Colour colour) { return colour == Colour::white ? Turn::white : Turn::black; }
inline Turn turn_of(bool white) { return turn_of(colour_of_flag(white)); }

enum class Mode { offline, online };

// Black's points, then white's: a colour's points are at index_of(colour).
using Scores = std::array<std::int64_t, 2>;

// `lastmove`: the sentences the last-move key speaks, or std::nullopt for the marker
// (the two integers 0 and 0) meaning that nothing has been played yet.
using LastMove = std::optional<std::vector<std::string>>;

using Movement = std::vector<Square>;

// Reading a field that has not been given a value yet.
struct UnsetField : std::logic_error {
    explicit UnsetField(const char* field)
        : std::logic_error(std::string("shared state field has no value: ") + field) {}
};

class GameState {
  public:
    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // board
    bool has_board() const;
    Board board() const;  // a deep copy
    void set_board(Board board);
    char cell(int row, int col) const;  // throws std::out_of_range off the board
    void set_cell(int row, int col, char piece);
    // `watcher` is called after every change of `board` (replaced, or one cell set), on the
    // thread that made it, with no lock held; it must not throw. One watcher at a time:
    // this replaces the last one, and an empty function removes it. A call under way when
    // it is replaced still runs to its end.
    void watch_board(std::function<void()> watcher);

    // gamemode
    GameMode gamemode() const;
    void set_gamemode(GameMode mode);

    // scores
    Scores scores() const;
    void set_scores(Scores scores);
    void add_score(int index, std::int64_t points);

    // turn and wantturn
    std::optional<Turn> turn() const;
    void set_turn(Turn turn);
    std::optional<bool> wantturn() const;
    void set_wantturn(bool white);
    // True exactly when `turn` and `wantturn` agree.
    bool is_players_turn() const;

    // move_stack
    std::vector<std::string> move_stack() const;
    void set_move_stack(std::vector<std::string> moves);
    void append_move(std::string sentence);

    // lastmove
    LastMove lastmove() const;
    void set_lastmove(LastMove lastmove);
    void append_lastmove(std::string sentence);  // starts a list when it holds the marker

    // movement
    Movement movement() const;
    void set_movement(Movement movement);
    void push_movement(Square square);

    // cursor: x is the row, y the column
    int x() const;
    int y() const;
    void set_cursor(int x, int y);
    void set_x(int x);
    void set_y(int y);

    // mode
    std::optional<Mode> mode() const;
    void set_mode(Mode mode);

    // socket: closed, not removed, when online play ends
    std::shared_ptr<Connection> socket() const;
    void set_socket(std::shared_ptr<Connection> socket);

    // onlineturn
    std::optional<bool> onlineturn() const;
    void set_onlineturn(bool white);

  private:
    using BoardWatcher = std::shared_ptr<const std::function<void()>>;

    mutable std::mutex mutex_;
    std::optional<Board> board_;
    BoardWatcher board_watcher_;
    GameMode gamemode_;
    Scores scores_{0, 0};
    std::optional<Turn> turn_;
    std::optional<bool> wantturn_;
    std::optional<std::vector<std::string>> move_stack_;
    LastMove lastmove_;
    Movement movement_;
    std::optional<int> x_, y_;
    std::optional<Mode> mode_;
    std::shared_ptr<Connection> socket_;
    std::optional<bool> onlineturn_;
};

}  // namespace vorlan
