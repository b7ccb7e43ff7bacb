#include "online/receive_pump.hpp"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "i18n/sentences.hpp"
#include "online/bytes_literal.hpp"
#include "online/client_lines.hpp"
#include "online/game_state_record.hpp"
#include "online/online_setup.hpp"

namespace vorlan {

namespace {

using Fields = std::vector<std::string_view>;

struct Pass {
    GameState& state;
    OnlineWindow& window;
    ReceivePump& pump;
    std::size_t& unshown_messages;  // "message" lines dropped for want of room
};

// What a tick's trace may hold besides the received bytes: the notes of what was dropped.
constexpr std::size_t trace_note_room = 256;

struct MissingField : std::runtime_error {
    MissingField() : std::runtime_error("the server line lacks a field") {}
};

std::string_view field(const Fields& fields, std::size_t index) {
    if (index >= fields.size()) throw MissingField();
    return fields[index];
}

std::string_view text_field(const Fields& fields, std::size_t index) {
    std::string_view text = field(fields, index);
    require_utf8(text);
    return text;
}

Fields split_fields(std::string_view line) {
    Fields fields;
    for (std::size_t start = 0;;) {
        std::size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

// The LF that the previous line left at the front of the buffer ends up here.
std::string_view trim_lf(std::string_view word) {
    while (!word.empty() && word.front() == '\n') word.remove_prefix(1);
    while (!word.empty() && word.back() == '\n') word.remove_suffix(1);
    return word;
}

// The friend's and the server's texts come in English: those known are said in the player's
// language.
void speak_text(Pass& p, const Fields& f) { p.window.speak(translated(text_field(f, 1))); }

void back_to_main_menu(Pass& p, const Fields&) {
    p.pump.close();
    p.window.leave_to_main_menu();
}

void take_game_state(Pass& p, const Fields& f) {
    apply(p.state, read_game_state_record(field(f, 1)));
    if (p.state.is_players_turn()) p.window.speak(tr("It is your turn."));
}

void play_sound(Pass& p, const Fields& f) { p.window.play(field(f, 1)); }

void friend_quit(Pass& p, const Fields&) {
    p.window.speak(tr("Your friend has quit."));
    p.window.play("leave.ogg");
}

void answer_question(Pass& p, const Fields& f) {
    std::string answer = p.window.ask(translated(text_field(f, 1)));
    send_client_line(p.state, one_line(answer));
}

void show_message(Pass& p, const Fields& f) {
    const std::string text = translated(text_field(f, 1));
    if (!p.window.queue_message(text, translated(text_field(f, 2)))) ++p.unshown_messages;
}

void friend_joined(Pass& p, const Fields&) { choose_online_mode(p.state, p.window); }

void take_board(Pass& p, const Fields& f) {
    joiner_setup(p.state, p.window, field(f, 1), field(f, 2));
}

struct Command {
    std::string_view word;
    void (*run)(Pass&, const Fields&);
};

// In the order in which the words are tested.
constexpr std::array commands{
    Command{"speak", speak_text},
    Command{"mainmenu", back_to_main_menu},
    Command{"status_update", take_game_state},
    Command{"play", play_sound},
    Command{"quit", friend_quit},
    Command{"ask", answer_question},
    Command{"prompt", answer_question},
    Command{"message", show_message},
    Command{"joined", friend_joined},
    Command{"board", take_board},
};

}  // namespace

void ReceivePump::attach(std::shared_ptr<ServerLink> link) {
    close();
    link_ = std::move(link);
    recv_.clear();
    front_ = 0;
    skipping_ = false;
    skipped_cr_ = false;
}

void ReceivePump::close() {
    if (link_) link_->close();
}

void ReceivePump::tick() {
    recv_.erase(0, front_);
    front_ = 0;
    if (link_ && partial_line_start() <= max_line) take(link_->receive(read_size));
    const bool dropped = drop_overlong_line();
    if (dropped) trace_ << "[a line longer than " << max_line << " bytes was dropped]\n";
    if (recv_.size() > 2) trace_ << bytes_literal(recv_, max_line - trace_note_room) << '\n';
    if (dropped || recv_.size() > 2) trace_ << std::flush;

    std::size_t unshown_messages = 0;
    for (std::size_t end; (end = recv_.find("\r\n", front_)) != std::string::npos;) {
        // A copy: a dialog opened by the line may run nested passes that change recv_.
        std::string line = recv_.substr(front_, end - front_);
        front_ = end + 1;  // the LF stays in front of the next line
        try {
            carry_out(line, unshown_messages);
        } catch (const std::exception&) {
            break;
        }
    }
    if (unshown_messages > 0)
        trace_ << "[" << unshown_messages
               << " \"message\" lines dropped: " << OnlineWindow::max_message_boxes
               << " message boxes are waiting or open]\n"
               << std::flush;
    report_if_lost();
}

// The lines that came before the end are carried out first: a "mainmenu" among them ends
// the connection as the server meant, and closing it first leaves nothing lost.
void ReceivePump::report_if_lost() {
    if (!link_ || !link_->lost() || recv_.find("\r\n", front_) != std::string::npos) return;
    std::exchange(link_, nullptr)->close();
    window_.connection_lost();
}

// The rest of a dropped line is dropped as it arrives, up to and with its CR LF.
void ReceivePump::take(std::string_view bytes) {
    if (skipping_) {
        std::size_t end;
        if (skipped_cr_ && bytes.starts_with('\n')) {
            end = 1;
        } else if ((end = bytes.find("\r\n")) != std::string_view::npos) {
            end += 2;
        } else {
            if (!bytes.empty()) skipped_cr_ = bytes.back() == '\r';
            return;
        }
        skipping_ = false;
        bytes.remove_prefix(end);
    }
    recv_ += bytes;
}

// The partial line follows the last CR LF in the buffer, or the LF that the line before
// left in front.
std::size_t ReceivePump::partial_line_start() const {
    const std::size_t last_end = recv_.rfind("\r\n");
    return last_end != std::string::npos ? last_end + 2 : (recv_.starts_with('\n') ? 1 : 0);
}

// A CR at the end of the partial line may be the start of its CR LF.
bool ReceivePump::drop_overlong_line() {
    const std::size_t start = partial_line_start();
    const bool ends_in_cr = recv_.size() > start && recv_.back() == '\r';
    if (recv_.size() - start - ends_in_cr <= max_line) return false;
    recv_.resize(start);
    skipping_ = true;
    skipped_cr_ = ends_in_cr;
    return true;
}

void ReceivePump::carry_out(std::string_view line, std::size_t& unshown_messages) {
    Fields fields = split_fields(line);
    std::string_view word = trim_lf(fields[0]);
    for (const Command& command : commands) {
        if (command.word == word) {
            Pass pass{state_, window_, *this, unshown_messages};
            command.run(pass, fields);
            return;
        }
    }
}

}  // namespace vorlan
