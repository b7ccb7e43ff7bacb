#include "rules/move_entry.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "i18n/sentences.hpp"
#include "rules/rule_book.hpp"

namespace vorlan {

namespace {

// [colour][piece]: white 0, black 1; a man 0, a king 1.
using SelectionTexts = const char* const[2][2];
constexpr SelectionTexts selected_for_move = {
    {tr_mark("white soldier selected for move."), tr_mark("white king selected for move.")},
    {tr_mark("black soldier selected for move."), tr_mark("black king selected for move.")}};
constexpr SelectionTexts selected_for_capture = {
    {tr_mark("white soldier selected for capture."), tr_mark("white king selected for capture.")},
    {tr_mark("black soldier selected for capture."), tr_mark("black king selected for capture.")}};
constexpr SelectionTexts may_not_move = {
    {tr_mark("white soldier selected. A capture is available somewhere, so this piece may not "
             "move unless it can capture."),
     tr_mark("white king selected. A capture is available somewhere, so this piece may not move "
             "unless it can capture.")},
    {tr_mark("black soldier selected. A capture is available somewhere, so this piece may not "
             "move unless it can capture."),
     tr_mark("black king selected. A capture is available somewhere, so this piece may not move "
             "unless it can capture.")}};
constexpr SelectionTexts must_capture_more = {
    {tr_mark("white soldier selected. Another piece must capture more pieces."),
     tr_mark("white king selected. Another piece must capture more pieces.")},
    {tr_mark("black soldier selected. Another piece must capture more pieces."),
     tr_mark("black king selected. Another piece must capture more pieces.")}};
// After a leg that does not end the capture: [colour][the piece now].
constexpr SelectionTexts crowned_goes_on = {
    {tr_mark("white piece promoted to king. Continue capturing with this soldier."),
     tr_mark("white piece promoted to king. Continue capturing with this king.")},
    {tr_mark("black piece promoted to king. Continue capturing with this soldier."),
     tr_mark("black piece promoted to king. Continue capturing with this king.")}};
constexpr SelectionTexts captured_goes_on = {
    {tr_mark("white captured. Continue capturing with the same soldier."),
     tr_mark("white captured. Continue capturing with the same king.")},
    {tr_mark("black captured. Continue capturing with the same soldier."),
     tr_mark("black captured. Continue capturing with the same king.")}};

int colour_index(Colour colour) { return colour == Colour::white ? 0 : 1; }
int piece_index(char cell) { return is_king(piece_of(cell)) ? 1 : 0; }

// What one press knows once the rules values are read.
struct Press {
    GameState& state;
    Voice& voice;
    Relay& relay;
    TurnHandoff& handoff;
    RuleBook rules;
    Colour mine;    // the player's colour
    Square square;  // the press square

    const char* text(SelectionTexts& texts, char cell) const {
        return tr(texts[colour_index(mine)][piece_index(cell)]);
    }

    std::string name(Square s) const { return square_name(rules.rules().size, s.row, s.col); }

    // Relays the English `sentence` to the friend; when it went out, `lastmove` holds only it.
    void relay_sentence(const std::string& sentence) {
        if (relay.speak(sentence)) state.set_lastmove(LastMove{{sentence}});
    }

    // A sound only marks what was said: one that cannot be played is passed over, so that
    // the move goes on and the turn still passes.
    void play(const char* sound) {
        try {
            voice.play(sound);
        } catch (const std::exception&) {
        }
    }

    void pass_turn() { state.set_turn(turn_of(opponent(mine))); }

    // Offline the computer moves next; online the friend gets the game state.
    void end_turn() {
        if (state.mode() == Mode::offline)
            handoff.start_computer_turn();
        else
            handoff.update_state();
    }

    // The capture option of the piece on `from` that lands on the press square, if any.
    std::optional<CaptureOption> capture_landing_here(const Board& board, Square from) const;

    void select(char cell);
    void target(const Movement& movement);
    void simple_move(Square from, char piece);
    void capture_leg(Square from, char piece);
};

// A press with nothing selected: select one of the player's pieces.
void Press::select(char cell) {
    if (cell == empty_cell) {
        voice.speak(tr("There is no piece here."));
        return;
    }
    if (colour_of(piece_of(cell)) != mine) {
        voice.speak(tr("This is not your piece."));
        return;
    }
    const Board board = state.board();
    const bool capture_anywhere = rules.player_has_capture(board, mine);
    if (capture_anywhere) {
        if (!rules.can_piece_capture(board, square.row, square.col)) {
            voice.speak(text(may_not_move, cell));
            return;
        }
        if (rules.rules().max_capture && rules.max_captures_from(board, square.row, square.col) <
                                             rules.player_max_capture_count(board, mine)) {
            voice.speak(text(must_capture_more, cell));
            return;
        }
    }
    state.push_movement(square);
    voice.speak(text(capture_anywhere ? selected_for_capture : selected_for_move, cell));
}

// A press with a piece selected: the target of a simple move or a capture leg.
void Press::target(const Movement& movement) {
    const Square from = movement.back();
    const char piece = state.cell(from.row, from.col);
    if (piece == empty_cell) {
        state.set_movement({});
        voice.speak(tr("The selected piece no longer exists. Movement cancelled."));
        return;
    }
    if (movement.size() == 1 && square == movement.front()) {
        state.set_movement({});
        voice.speak(tr("Movement cancelled."));
        return;
    }
    // The landing squares: every entry after the first. The starting square of a chain
    // is not one of them (unless the piece came back to it), so after legs a press there
    // is handled like any other empty square of the chain. A square that the chain cleared
    // may be landed on again: a capture from where the piece now stands that lands there
    // is taken like any other.
    const Board board = state.board();
    if (std::find(movement.begin() + 1, movement.end(), square) != movement.end() &&
        !capture_landing_here(board, from)) {
        voice.speak(tr("This tile is already in the movement stack."));
        return;
    }
    if (state.cell(square.row, square.col) != empty_cell) {
        voice.speak(tr("That square is not empty."));
        return;
    }
    if (colour_of(piece_of(piece)) != mine) {
        state.set_movement({});
        voice.speak(tr("That is not your piece."));
        return;
    }
    const bool capture_due = rules.player_has_capture(board, mine);
    const auto simple = rules.simple_moves_from(board, from.row, from.col);
    if (!capture_due && std::find(simple.begin(), simple.end(), square) != simple.end())
        simple_move(from, piece);
    else if (capture_due)
        capture_leg(from, piece);
    else
        voice.speak(tr("That is not a legal move."));
}

// A simple move ends the turn in one press.
void Press::simple_move(Square from, char piece) {
    const std::string to = name(square);
    const Form& moved = sentences::moved[piece_index(piece)];
    const std::string sentence = english(moved, {name(from), to});
    state.append_move(sentence);
    voice.speak(local(moved, {name(from), to}));
    relay_sentence(sentence);

    state.set_cell(square.row, square.col, piece);
    state.set_cell(from.row, from.col, empty_cell);

    if (rules.promote_if_needed(state, square.row, square.col)) {
        const std::string promoted = english(sentences::promoted_at, {to});
        play("promotion.ogg");
        voice.speak(local(sentences::promoted_at, {to}));
        relay_sentence(promoted);
        state.append_move(promoted);
    }
    state.set_movement({});
    play("tap.ogg");
    relay.play("tap.ogg");
    pass_turn();
    end_turn();
}

std::optional<CaptureOption> Press::capture_landing_here(const Board& board, Square from) const {
    const auto options = rules.capture_options_from(board, from.row, from.col);
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const CaptureOption& o) { return o.to == square; });
    if (option == options.end()) return std::nullopt;
    return *option;
}

// One capture leg; the chain goes on while the same piece can capture again.
void Press::capture_leg(Square from, char piece) {
    const std::optional<CaptureOption> option = capture_landing_here(state.board(), from);
    if (!option) {
        voice.speak(tr("That piece cannot capture there."));
        return;
    }
    const Square jumped = option->capture;
    const char captured = state.cell(jumped.row, jumped.col);
    if (captured == empty_cell) {
        voice.speak(tr("There is no piece to capture."));
        return;
    }
    if (colour_of(piece_of(captured)) != opponent(mine)) {
        voice.speak(tr("You can only capture an enemy piece."));
        return;
    }
    state.add_score(index_of(mine), points(piece_of(captured)));
    const Form& captures = sentences::captures[colour_index(mine)][piece_index(captured)];
    state.append_move(english(captures, {name(jumped), name(from), name(square)}));
    voice.speak(local(captures, {name(jumped), name(from), name(square)}));

    state.set_cell(square.row, square.col, piece);
    state.set_cell(from.row, from.col, empty_cell);
    state.set_cell(jumped.row, jumped.col, empty_cell);
    const bool crowned = rules.promote_if_needed(state, square.row, square.col);
    state.push_movement(square);

    const bool goes_on = !(crowned && rules.rules().promotion_ends) &&
                         rules.can_piece_capture(state.board(), square.row, square.col);
    if (goes_on) {
        const char now = state.cell(square.row, square.col);
        if (crowned) {
            play("promotion.ogg");
            state.append_move(english(sentences::promoted_to_king, {}));
            voice.speak(text(crowned_goes_on, now));
        } else {
            play("capture.ogg");
            relay.play("capture2.ogg");
            voice.speak(text(captured_goes_on, now));
        }
        return;
    }

    state.set_movement({});
    pass_turn();
    const Form& closing = sentences::captured[piece_index(captured)];
    state.append_move(english(closing, {}));
    relay_sentence(english(closing, {}));
    voice.speak(local(closing, {}));
    play(crowned ? "promotion.ogg" : "capture.ogg");
    end_turn();
}

}  // namespace

void move(GameState& state, Voice& voice, Relay& relay, TurnHandoff& handoff) {
    if (!state.is_players_turn()) {
        voice.speak(tr("It is not your turn."));
        return;
    }
    // The rules values are read once for the whole press.
    const GameMode gamemode = state.gamemode();
    const Colour mine = colour_of_flag(*state.wantturn());
    Press press{state,
                voice,
                relay,
                handoff,
                RuleBook(rules_from(gamemode.value_or(RulesRecord{}))),
                mine,
                Square{state.x(), state.y()}};
    const char cell = state.cell(press.square.row, press.square.col);

    const Movement movement = state.movement();
    if (movement.empty())
        press.select(cell);
    else
        press.target(movement);
}

}  // namespace vorlan
