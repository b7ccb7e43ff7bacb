/*
 * Plays the computer's turn on a worker thread: run reads the game mode and board, asks the AI for
 * a move path, pads short thinking time, then replays each leg onto the shared state with
 * sentences and sounds, crowning where needed, and finally hands the turn back or ends the game.
 * Every effect on the state, voice, relay or screen goes through act, which holds a recursive gate
 * shared with the stop callback and throws TurnStopped once a stop is requested. aim catches that
 * throw, so a stop unwinds the turn from wherever it is.
 */
#include "ai/turn_driver.hpp"

#include <mutex>
#include <string>
#include <vector>

#include "ai/leg.hpp"
#include "i18n/sentences.hpp"

namespace vorlan {

namespace {

using namespace std::chrono_literals;

// Thrown by act and wait to unwind the turn at a stop; only aim catches it.
struct TurnStopped {};

class TurnDriver {
  public:
    TurnDriver(const ComputerTurn& turn, std::stop_token stop) : t_(turn), stop_(std::move(stop)) {}

    void run();

  private:
    // Runs one effect unless a stop was requested. The gate is also taken by the stop
    // callback, so a stop request returns only after an effect under way has ended, and no
    // effect starts after it. Recursive: an effect may itself ask the turn to stop.
    template <class Effect>
    void act(Effect&& effect) {
        std::lock_guard lock(gate_);
        // The stop flag is set before the callback runs, so any act entered after the callback got
        // the gate sees it here and throws.
        if (stop_.stop_requested()) throw TurnStopped{};
        effect();
    }
    void say(const std::string& text) {
        act([&] {
            try {
                t_.voice.speak(text);
            } catch (...) {  // a turn never stalls on a failed announcement
            }
        });
    }
    void play(const char* sound) {
        act([&] {
            try {
                t_.voice.play(sound);
            } catch (...) {
            }
        });
    }
    void wait(TurnClock::Seconds duration) {
        t_.clock.sleep_for(duration, stop_);
        // sleep_for returns early on a stop; the throw keeps the turn from going on after it.
        if (stop_.stop_requested()) throw TurnStopped{};
    }
    void leave_board() {
        act([&] {
            if (t_.leave_board) t_.leave_board();
        });
    }

    bool replay(const MovePath& path);
    void replay_leg(Square from, Square to, char piece);
    bool promote_if_needed(int row, int col);
    void computer_has_no_move();
    void player_has_no_move();
    std::string name(Square sq) const { return turn_square_name(size_, sq.row, sq.col); }

    const ComputerTurn& t_;
    std::stop_token stop_;
    std::recursive_mutex gate_;
    // Declared after gate_ and stop_, so it is built once both exist and destroyed before the
    // mutex; its callback only takes and releases the gate.
    std::stop_callback<std::function<void()>> on_stop_{stop_,
                                                       [this] { std::lock_guard lock(gate_); }};
    int size_ = 0;
    bool flying_kings_ = false;
    Colour computer_ = Colour::none;
};

void TurnDriver::run() {
    const TurnClock::TimePoint started = t_.clock.now();
    const GameMode record = t_.state.gamemode();
    const Rules rules = rules_from(record.value_or(RulesRecord{}));
    size_ = rules.size;
    flying_kings_ = rules.flying_kings;
    t_.ai.mode = record;
    t_.ai.board = t_.state.board();
    // The flag names the player's colour, here and again after the move, so the computer plays its
    // opponent.
    computer_ = opponent(colour_of_flag(t_.state.wantturn().value()));

    act([&] { t_.state.set_lastmove(std::vector<std::string>{}); });
    const std::optional<MovePath> move = t_.ai.next_move(letter_of(computer_));
    // A search that took under three seconds is followed by a two-second pause: a 0.5 s search
    // announces after about 2.5 s, a 4 s search at once.
    if (t_.clock.now() - started < 3s) wait(2s);
    if (!move || move->empty()) return computer_has_no_move();
    if (!replay(*move)) return;

    // The turn is handed back and the movement cleared only after the whole path has been
    // replayed.
    act([&] { t_.state.set_turn(turn_of(t_.state.wantturn().value())); });
    act([&] { t_.state.set_movement({}); });
    const Colour player = colour_of_flag(t_.state.wantturn().value());
    // Re-read after the replay so the player's legal moves are judged on the board the computer
    // left.
    t_.ai.board = t_.state.board();
    if (t_.ai.get_legal_moves(*t_.ai.board, letter_of(player)).empty()) return player_has_no_move();
    say(tr("It is your turn."));
}

// False when a guard stopped the replay: the computer keeps the turn.
bool TurnDriver::replay(const MovePath& path) {
    if (t_.state.cell(path.front().row, path.front().col) == empty_cell) {
        say(tr("AI error. No piece found to move."));
        return false;
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        // The piece is read afresh at each leg's start, so a man crowned on the previous leg moves
        // on as a king.
        const char piece = t_.state.cell(path[i - 1].row, path[i - 1].col);
        if (piece == empty_cell) {
            say(tr("AI error. Moving piece disappeared."));
            return false;
        }
        replay_leg(path[i - 1], path[i], piece);
        if (promote_if_needed(path[i].row, path[i].col)) {
            // The English sentence goes into the move records while the spoken one is localised.
            const std::string sentence = english(sentences::opponent_promotes, {name(path[i])});
            say(local(sentences::opponent_promotes, {name(path[i])}));
            act([&] { t_.state.append_lastmove(sentence); });
            act([&] { t_.state.append_move(sentence); });
            wait(TurnClock::Seconds(t_.uniform_seconds(2.0, 4.0)));
        }
    }
    return true;
}

void TurnDriver::replay_leg(Square from, Square to, char piece) {
    const Leg leg =
        analyze_leg(t_.state.board(), from.row, from.col, to.row, to.col, flying_kings_);
    if (leg.kind == LegKind::capture) {
        const Form& captures = sentences::opponent_captures[piece_kind(leg.captured_piece)];
        const std::string jumped = name({leg.capture_row, leg.capture_col});
        const std::string sentence = english(captures, {jumped, name(from), name(to)});
        act([&] { t_.state.append_move(sentence); });
        act([&] { t_.state.append_lastmove(sentence); });
        act([&] { t_.state.add_score(index_of(computer_), points(piece_of(leg.captured_piece))); });
        // The capture is announced before the cells change, so it is heard before it shows.
        say(local(captures, {jumped, name(from), name(to)}));
        play("capture2.ogg");
        act([&] { t_.state.set_cell(to.row, to.col, piece); });
        act([&] { t_.state.set_cell(from.row, from.col, empty_cell); });
        act([&] { t_.state.set_cell(leg.capture_row, leg.capture_col, empty_cell); });
        return;
    }
    const Form& moves = sentences::opponent_moves[piece_kind(piece)];
    const std::string sentence = english(moves, {name(from), name(to)});
    say(local(moves, {name(from), name(to)}));
    act([&] { t_.state.append_lastmove(sentence); });
    act([&] { t_.state.append_move(sentence); });
    play("tap.ogg");
    act([&] { t_.state.set_cell(to.row, to.col, piece); });
    act([&] { t_.state.set_cell(from.row, from.col, empty_cell); });
}

bool TurnDriver::promote_if_needed(int row, int col) {
    const Piece piece = piece_of(t_.state.cell(row, col));
    const Piece king = crowned(piece, row, size_);
    if (king == piece) return false;
    act([&] { t_.state.set_cell(row, col, cell_of(king)); });
    return true;
}

void TurnDriver::computer_has_no_move() {
    say(tr("Opponent has no legal moves. You win."));
    act([&] { t_.state.set_turn(Turn::nobody); });
    play("win.ogg");
    act([&] { t_.relay.play("lose.ogg"); });
    act([&] { t_.relay.speak(english(sentences::you_lost, {})); });
    leave_board();
}

void TurnDriver::player_has_no_move() {
    say(tr("You have no more valid moves to play! The game is over."));
    play("lose.ogg");
    leave_board();
}

}  // namespace

void aim(const ComputerTurn& turn, std::stop_token stop) {
    TurnDriver driver(turn, std::move(stop));
    try {
        driver.run();
    } catch (const TurnStopped&) {
    }
}

}  // namespace vorlan
