#include "savegame/stream_reader.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/utf8.hpp"
#include "savegame/errors.hpp"
#include "savegame/little_endian.hpp"
#include "savegame/opcodes.hpp"

namespace vorlan::savegame {
namespace {

struct Slot {
    bool is_mark = false;
    Value value;
    // How deep lists and dictionaries nest in `value`: 0 for a text, integer or boolean.
    int nesting = 0;
    // The memo's copy of a text on the stack, made once however often it is memoized.
    std::shared_ptr<const std::string> memo_text;
    // Whether one memo entry for the value is paid for already.
    bool memo_paid = false;
};

using MemoEntry = std::shared_ptr<const std::string>;  // null where no text was stored

// What the reader counts for a value is the same whichever form the stream gives it, and
// it is what the writer's form of the value costs: one memo entry for a text, a list or a
// dictionary, and the memo's copy of a text. So whatever is read can be written and read
// again.
constexpr std::uint64_t value_cost = sizeof(Value);
constexpr std::uint64_t container_cost = value_cost + sizeof(MemoEntry);
constexpr std::uint64_t text_cost(std::uint64_t size) { return container_cost + 2 * size; }

// A key stored twice keeps its first place and its later value.
void settle(Dict& dict) {
    std::unordered_map<std::string_view, std::size_t> first;
    std::vector<bool> repeated(dict.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < dict.size(); ++i) {
        auto [it, inserted] = first.emplace(dict[i].key, i);
        if (!inserted) {
            dict[it->second].value = std::move(dict[i].value);
            repeated[i] = any = true;
        }
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < dict.size(); ++i) {
        if (repeated[i]) continue;
        if (kept != i) dict[kept] = std::move(dict[i]);
        ++kept;
    }
    dict.resize(kept);
}

class Machine {
  public:
    explicit Machine(ByteSource& in) : in_(in), size_(in.remaining()) {}

    Value run() {
        if (take_byte() != op::proto || take_byte() != protocol_version) {
            fail("it does not begin with PROTO 4");
        }
        while (step(take_byte())) {
        }
        if (stack_.size() != 1 || stack_.front().is_mark) {
            fail("STOP must leave exactly one value and no mark");
        }
        return leaving(std::move(stack_.front()));
    }

  private:
    bool step(std::uint8_t opcode);

    [[noreturn]] void fail(const std::string& why) const {
        throw StreamError("not a saved-game stream: " + why + " (opcode at byte " +
                          std::to_string(opcode_offset_) + ")");
    }

    std::uint64_t offset() const { return size_ - in_.remaining(); }
    std::uint8_t take_byte() {
        opcode_offset_ = offset();
        if (in_.remaining() == 0) fail("the bytes end before STOP");
        return static_cast<std::uint8_t>(take(1)[0]);
    }
    // Checked against the bytes left before anything is allocated.
    std::string take(std::uint64_t count) {
        if (count > in_.remaining()) fail("an argument or a text runs past the end");
        std::string bytes = in_.take(static_cast<std::size_t>(count));
        if (bytes.size() != count) fail("the bytes end early");
        return bytes;
    }
    std::uint64_t argument(std::size_t width) { return read_little_endian(take(width)); }

    // Counts what the stream makes the reader hold, before it is allocated.
    void hold(std::uint64_t bytes) {
        held_ += bytes;
        if (held_ > max_held_bytes) fail("it asks for more memory than a saved game needs");
    }
    void push_slot(Slot slot) {
        if (stack_.size() == max_stack_slots) {
            fail("more values and marks wait on the stack than a saved game needs");
        }
        if (!slot.is_mark) ++values_;
        stack_.push_back(std::move(slot));
    }
    // A FRAME or an empty batch holds nothing, so only this count bounds how many a stream
    // repeats: a saved game has a frame at its start and at most one more per value, and an
    // empty batch only after a full one.
    void pass_idle() {
        if (++idle_ > 2 * values_ + 1) {
            fail("it has more frames and empty batches than its values call for");
        }
    }
    void push(Value value) {
        hold(value_cost);
        push_slot(Slot{false, std::move(value), 0, nullptr, false});
    }
    void push_container(Value container) {
        hold(container_cost);
        push_slot(Slot{false, std::move(container), 1, nullptr, true});
    }
    void push_text(std::uint64_t length) {
        // A text past the end is refused as such, and before any buffer is counted or made.
        if (length > in_.remaining()) fail("an argument or a text runs past the end");
        hold(text_cost(length));
        std::string text = take(length);
        if (!is_valid_utf8(text)) fail("a text is not valid UTF-8");
        push_slot(Slot{false, std::move(text), 0, nullptr, true});
    }
    void push_reference(std::uint64_t index);
    void memoize();

    Slot pop_value(const char* opcode);
    std::size_t topmost_mark(const char* opcode) const;
    template <class Container>
    Slot& container_below(std::size_t position, const char* opcode);
    void nest(Slot& container, const Slot& item);
    void add(Slot& list, Slot item);
    Value leaving(Slot slot);

    void append();
    void appends();
    void setitem();
    void setitems();
    void store(Slot& dict, Slot key, Slot value);

    ByteSource& in_;
    const std::uint64_t size_;
    std::uint64_t opcode_offset_ = 0;
    std::vector<Slot> stack_;
    std::vector<MemoEntry> memo_;
    std::uint64_t held_ = 0;
    std::uint64_t values_ = 0;
    std::uint64_t idle_ = 0;
};

bool Machine::step(std::uint8_t opcode) {
    switch (opcode) {
        case op::frame:
            if (argument(8) > in_.remaining()) fail("a frame is longer than the bytes left");
            pass_idle();
            break;
        case op::mark:
            push_slot(Slot{true, Value(), 0, nullptr, false});
            break;
        case op::empty_list:
            push_container(List{});
            break;
        case op::empty_dict:
            push_container(Dict{});
            break;
        case op::append:
            append();
            break;
        case op::appends:
            appends();
            break;
        case op::setitem:
            setitem();
            break;
        case op::setitems:
            setitems();
            break;
        case op::short_binunicode:
            push_text(argument(1));
            break;
        case op::binunicode:
            push_text(argument(4));
            break;
        case op::binint1:
            push(static_cast<std::int64_t>(argument(1)));
            break;
        case op::binint2:
            push(static_cast<std::int64_t>(argument(2)));
            break;
        case op::binint:
            push(std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(argument(4)))});
            break;
        case op::newtrue:
            push(true);
            break;
        case op::newfalse:
            push(false);
            break;
        case op::memoize:
            memoize();
            break;
        case op::binget:
            push_reference(argument(1));
            break;
        case op::long_binget:
            push_reference(argument(4));
            break;
        case op::stop:
            return false;
        default:
            fail("opcode " + std::to_string(opcode) + " is not one this reader accepts");
    }
    return true;
}

void Machine::memoize() {
    if (stack_.empty() || stack_.back().is_mark) fail("MEMOIZE finds no value");
    Slot& top = stack_.back();
    const auto* text = top.value.get_if<std::string>();
    if (top.memo_paid) {
        top.memo_paid = false;
    } else {
        hold(sizeof(MemoEntry));
    }
    if (text && !top.memo_text) top.memo_text = std::make_shared<const std::string>(*text);
    memo_.push_back(text ? top.memo_text : nullptr);
}

void Machine::push_reference(std::uint64_t index) {
    if (index >= memo_.size())
        fail("a memo reference names an index under which nothing is stored");
    const auto& text = memo_[index];
    if (!text) fail("a memo reference names no text");
    hold(text_cost(text->size()));
    push_slot(Slot{false, Value(*text), 0, text, true});
}

Slot Machine::pop_value(const char* opcode) {
    if (stack_.empty() || stack_.back().is_mark) fail(std::string(opcode) + " finds no value");
    Slot slot = std::move(stack_.back());
    stack_.pop_back();
    return slot;
}

std::size_t Machine::topmost_mark(const char* opcode) const {
    for (std::size_t i = stack_.size(); i-- > 0;) {
        if (stack_[i].is_mark) return i;
    }
    fail(std::string(opcode) + " finds no mark");
}

// The slot under stack position `position` (a mark, or the end of the stack), which must
// hold a list or a dictionary as `Container` says.
template <class Container>
Slot& Machine::container_below(std::size_t position, const char* opcode) {
    if (position == 0 || stack_[position - 1].is_mark ||
        !stack_[position - 1].value.get_if<Container>()) {
        const bool is_list = std::is_same_v<Container, List>;
        fail(std::string(opcode) + (is_list ? " finds no list" : " finds no dictionary"));
    }
    return stack_[position - 1];
}

// The value of a slot that leaves the stack, which nothing can change any more.
Value Machine::leaving(Slot slot) {
    if (auto* dict = slot.value.get_if<Dict>()) settle(*dict);
    return std::move(slot.value);
}

void Machine::nest(Slot& container, const Slot& item) {
    container.nesting = std::max(container.nesting, item.nesting + 1);
    if (container.nesting > max_nesting) fail("lists and dictionaries nest deeper than three");
}

void Machine::add(Slot& list, Slot item) {
    nest(list, item);
    list.value.get_if<List>()->push_back(leaving(std::move(item)));
}

void Machine::store(Slot& dict, Slot key, Slot value) {
    auto* text = key.value.get_if<std::string>();
    if (!text) fail("a dictionary key is not a text");
    nest(dict, value);
    dict.value.get_if<Dict>()->push_back(DictEntry{std::move(*text), leaving(std::move(value))});
}

void Machine::append() {
    Slot item = pop_value("APPEND");
    add(container_below<List>(stack_.size(), "APPEND"), std::move(item));
}

void Machine::appends() {
    const std::size_t mark = topmost_mark("APPENDS");
    Slot& list = container_below<List>(mark, "APPENDS");
    if (mark + 1 == stack_.size()) pass_idle();
    for (std::size_t i = mark + 1; i < stack_.size(); ++i) add(list, std::move(stack_[i]));
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
}

void Machine::setitem() {
    Slot value = pop_value("SETITEM");
    Slot key = pop_value("SETITEM");
    store(container_below<Dict>(stack_.size(), "SETITEM"), std::move(key), std::move(value));
}

void Machine::setitems() {
    const std::size_t mark = topmost_mark("SETITEMS");
    Slot& dict = container_below<Dict>(mark, "SETITEMS");
    if ((stack_.size() - mark - 1) % 2 != 0) fail("SETITEMS finds a key without a value");
    if (mark + 1 == stack_.size()) pass_idle();
    for (std::size_t i = mark + 1; i < stack_.size(); i += 2) {
        store(dict, std::move(stack_[i]), std::move(stack_[i + 1]));
    }
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
}

}  // namespace

Value read_stream(ByteSource& source) { return Machine(source).run(); }

Value read_stream(std::string_view bytes) {
    MemorySource source(bytes);
    return read_stream(source);
}

Value read_stream_file(const std::filesystem::path& path) {
    FileSource source(path);
    return read_stream(source);
}

}  // namespace vorlan::savegame
