/*
 * Holds the shared game fields behind one mutex; each accessor takes the lock for a single read or
 * write and returns copies, so no reference to a field outlives the lock. Fields kept as
 * std::optional start unset. The getters that go through value_of throw UnsetField until a setter
 * runs, while the others hand the optional back for the caller to test. Board changes are the one
 * place with a callback: set_board and set_cell copy the watcher pointer under the lock and call
 * it only after the lock is released, so a watcher may read the state again without deadlocking on
 * the non-recursive mutex.
 */
#include "rules/game_state.hpp"

#include <string>
#include <utility>

namespace vorlan {

namespace {

template <class T>
const T& value_of(const std::optional<T>& field, const char* name) {
    // Throws instead of returning an empty optional, so callers of board(), move_stack(), x() and
    // y() never receive an unset value.
    if (!field) throw UnsetField(name);
    return *field;
}

}  // namespace

bool GameState::has_board() const {
    std::lock_guard lock(mutex_);
    return board_.has_value();
}

Board GameState::board() const {
    std::lock_guard lock(mutex_);
    return value_of(board_, "board");
}

void GameState::set_board(Board board) {
    // Copied out while locked; the shared_ptr keeps the function alive for the call below even if
    // watch_board replaces it in the meantime.
    BoardWatcher watcher;
    {
        std::lock_guard lock(mutex_);
        board_ = std::move(board);
        watcher = board_watcher_;
    }
    if (watcher) (*watcher)();
}

char GameState::cell(int row, int col) const {
    std::lock_guard lock(mutex_);
    const Board& b = value_of(board_, "board");
    // The row test comes first, so b[row] is indexed only once row is known to be in range. Each
    // column is checked against its own row's length, so a ragged board is handled square by
    // square.
    if (row < 0 || col < 0 || row >= static_cast<int>(b.size()) ||
        col >= static_cast<int>(b[row].size()))
        throw std::out_of_range("square off the board");
    return b[row][col];
}

void GameState::set_cell(int row, int col, char piece) {
    BoardWatcher watcher;
    {
        std::lock_guard lock(mutex_);
        // Every check happens before the write, so a throw leaves the board unchanged and the
        // watcher uncalled.
        if (!board_) throw UnsetField("board");
        Board& b = *board_;
        if (row < 0 || col < 0 || row >= static_cast<int>(b.size()) ||
            col >= static_cast<int>(b[row].size()))
            throw std::out_of_range("square off the board");
        b[row][col] = piece;
        watcher = board_watcher_;
    }
    if (watcher) (*watcher)();
}

void GameState::watch_board(std::function<void()> watcher) {
    // Declared before the lock, so that the watcher replaced goes after it is let go.
    BoardWatcher next;
    // An empty function leaves next null, so the swap removes the watcher and set_board and
    // set_cell then skip the call.
    if (watcher) next = std::make_shared<const std::function<void()>>(std::move(watcher));
    std::lock_guard lock(mutex_);
    std::swap(board_watcher_, next);
}

GameMode GameState::gamemode() const {
    std::lock_guard lock(mutex_);
    return gamemode_;
}

void GameState::set_gamemode(GameMode mode) {
    std::lock_guard lock(mutex_);
    gamemode_ = std::move(mode);
}

Scores GameState::scores() const {
    std::lock_guard lock(mutex_);
    return scores_;
}

void GameState::set_scores(Scores scores) {
    std::lock_guard lock(mutex_);
    scores_ = scores;
}

void GameState::add_score(int index, std::int64_t points) {
    std::lock_guard lock(mutex_);
    // at() throws std::out_of_range for any index but 0 or 1, and both scores are left unchanged.
    scores_.at(index) += points;
}

std::optional<Turn> GameState::turn() const {
    std::lock_guard lock(mutex_);
    return turn_;
}

void GameState::set_turn(Turn turn) {
    std::lock_guard lock(mutex_);
    turn_ = turn;
}

std::optional<bool> GameState::wantturn() const {
    std::lock_guard lock(mutex_);
    return wantturn_;
}

void GameState::set_wantturn(bool white) {
    std::lock_guard lock(mutex_);
    wantturn_ = white;
}

bool GameState::is_players_turn() const {
    std::lock_guard lock(mutex_);
    // False while either field is unset. For example, turn_ white and wantturn_ true give
    // turn_of(true) == Turn::white, so the result is true; Turn::nobody never matches, since
    // turn_of yields only black or white.
    return turn_ && wantturn_ && *turn_ == turn_of(*wantturn_);
}

std::vector<std::string> GameState::move_stack() const {
    std::lock_guard lock(mutex_);
    return value_of(move_stack_, "move_stack");
}

void GameState::set_move_stack(std::vector<std::string> moves) {
    std::lock_guard lock(mutex_);
    move_stack_ = std::move(moves);
}

void GameState::append_move(std::string sentence) {
    std::lock_guard lock(mutex_);
    // Unlike append_lastmove, this does not create an unset list.
    if (!move_stack_) throw UnsetField("move_stack");
    move_stack_->push_back(std::move(sentence));
}

LastMove GameState::lastmove() const {
    std::lock_guard lock(mutex_);
    return lastmove_;
}

void GameState::set_lastmove(LastMove lastmove) {
    std::lock_guard lock(mutex_);
    lastmove_ = std::move(lastmove);
}

void GameState::append_lastmove(std::string sentence) {
    std::lock_guard lock(mutex_);
    // The marker (nullopt) becomes an empty list before the first sentence goes in.
    if (!lastmove_) lastmove_.emplace();
    lastmove_->push_back(std::move(sentence));
}

Movement GameState::movement() const {
    std::lock_guard lock(mutex_);
    return movement_;
}

void GameState::set_movement(Movement movement) {
    std::lock_guard lock(mutex_);
    movement_ = std::move(movement);
}

void GameState::push_movement(Square square) {
    std::lock_guard lock(mutex_);
    movement_.push_back(square);
}

int GameState::x() const {
    std::lock_guard lock(mutex_);
    return value_of(x_, "x");
}

int GameState::y() const {
    std::lock_guard lock(mutex_);
    return value_of(y_, "y");
}

void GameState::set_cursor(int x, int y) {
    // Both coordinates change under one lock, but x() and y() each lock separately, so a reader
    // calling both can still see a set_cursor land between them.
    std::lock_guard lock(mutex_);
    x_ = x;
    y_ = y;
}

void GameState::set_x(int x) {
    std::lock_guard lock(mutex_);
    x_ = x;
}

void GameState::set_y(int y) {
    std::lock_guard lock(mutex_);
    y_ = y;
}

std::optional<Mode> GameState::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void GameState::set_mode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

std::shared_ptr<Connection> GameState::socket() const {
    std::lock_guard lock(mutex_);
    return socket_;
}

void GameState::set_socket(std::shared_ptr<Connection> socket) {
    std::lock_guard lock(mutex_);
    socket_ = std::move(socket);
}

std::optional<bool> GameState::onlineturn() const {
    std::lock_guard lock(mutex_);
    return onlineturn_;
}

void GameState::set_onlineturn(bool white) {
    std::lock_guard lock(mutex_);
    onlineturn_ = white;
}

}  // namespace vorlan
