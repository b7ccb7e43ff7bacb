#include "savegame/stream_writer.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/utf8.hpp"
#include "savegame/errors.hpp"
#include "savegame/little_endian.hpp"
#include "savegame/opcodes.hpp"

namespace vorlan::savegame {
namespace {

// Python keeps one object for the empty text and for each text of one character up to
// U+00FF, and its pickler refers back to an object it has written before. Sharing exactly
// these texts (every board cell among them) and dictionary keys, and writing every other
// text in full, keeps the bytes identical to those pickle.dumps writes for a saved game.
bool is_shared_text(std::string_view text) {
    if (text.size() < 2) return true;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    return text.size() == 2 && (lead == 0xC2 || lead == 0xC3);
}

class Writer {
  public:
    std::string run(const Value& value) {
        out_.push_back(static_cast<char>(op::proto));
        out_.push_back(static_cast<char>(protocol_version));
        save(value);
        put_op(op::stop);
        commit_frame();
        return std::move(out_);
    }

  private:
    void save(const Value& value) {
        close_full_frame();
        std::visit([this](const auto& v) { save_one(v); }, value.data);
    }

    void save_key(const std::string& key) {
        close_full_frame();
        save_text(key, true);
    }

    void save_one(bool b) { put_op(b ? op::newtrue : op::newfalse); }
    void save_one(std::int64_t i);
    void save_one(const std::string& text) { save_text(text, false); }
    void save_one(const List& list);
    void save_one(const Dict& dict);

    void save_text(const std::string& text, bool is_key);
    void write_text(const std::string& text);
    void memoize() {
        put_op(op::memoize);
        ++next_memo_;
    }

    // Output, cut into frames: a frame's 9-byte header is reserved when its first byte is
    // written and filled in (or dropped, for a frame under 4 bytes) when it is committed.
    void put(std::string_view bytes) {
        if (!frame_start_) {
            frame_start_ = out_.size();
            out_.append(frame_header_size, '\0');
        }
        out_.append(bytes);
    }
    void put_op(std::uint8_t opcode) { put(std::string(1, static_cast<char>(opcode))); }
    std::size_t frame_length() const { return out_.size() - *frame_start_ - frame_header_size; }
    void close_full_frame() {
        if (frame_start_ && frame_length() >= frame_size_target) commit_frame();
    }
    void commit_frame();

    std::string out_;
    std::optional<std::size_t> frame_start_;
    std::unordered_map<std::string, std::uint32_t> shared_memo_;
    std::uint32_t next_memo_ = 0;
};

void Writer::save_one(std::int64_t i) {
    if (i >= 0 && i <= 0xFF) {
        put(opcode_with(op::binint1, i, 1));
    } else if (i >= 0 && i <= 0xFFFF) {
        put(opcode_with(op::binint2, i, 2));
    } else if (i >= std::numeric_limits<std::int32_t>::min() &&
               i <= std::numeric_limits<std::int32_t>::max()) {
        put(opcode_with(op::binint, static_cast<std::uint32_t>(i), 4));
    } else {
        throw StreamError("the integer " + std::to_string(i) +
                          " lies outside the signed 32-bit range");
    }
}

void Writer::save_text(const std::string& text, bool is_key) {
    if (!is_valid_utf8(text)) throw StreamError("a text is not valid UTF-8");
    const bool shared = is_key || is_shared_text(text);
    if (shared) {
        if (auto it = shared_memo_.find(text); it != shared_memo_.end()) {
            const std::uint32_t index = it->second;
            put(index <= 0xFF ? opcode_with(op::binget, index, 1)
                              : opcode_with(op::long_binget, index, 4));
            return;
        }
        shared_memo_.emplace(text, next_memo_);
    }
    write_text(text);
    memoize();
}

void Writer::write_text(const std::string& text) {
    if (text.size() <= 0xFF) {
        put(opcode_with(op::short_binunicode, text.size(), 1) + text);
        return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw StreamError("a text of 4 GiB or more cannot be written");
    }
    const std::string header = opcode_with(op::binunicode, text.size(), 4);
    if (text.size() < frame_size_target) {
        put(header + text);
        return;
    }
    // A text as long as a whole frame goes between frames, unframed.
    commit_frame();
    out_.append(header);
    out_.append(text);
}

void Writer::save_one(const List& list) {
    put_op(op::empty_list);
    memoize();
    if (list.size() == 1) {
        save(list.front());
        put_op(op::append);
        return;
    }
    for (std::size_t begin = 0; begin < list.size(); begin += batch_size) {
        const std::size_t end = std::min(begin + batch_size, list.size());
        put_op(op::mark);
        for (std::size_t i = begin; i < end; ++i) save(list[i]);
        put_op(op::appends);
    }
}

void Writer::save_one(const Dict& dict) {
    put_op(op::empty_dict);
    memoize();
    if (dict.empty()) return;
    if (dict.size() == 1) {
        save_key(dict.front().key);
        save(dict.front().value);
        put_op(op::setitem);
        return;
    }
    // After a full batch comes another, empty when nothing is left, as pickle.dumps writes.
    std::size_t begin = 0;
    bool batch_was_full = false;
    do {
        const std::size_t end = std::min(begin + batch_size, dict.size());
        put_op(op::mark);
        for (std::size_t i = begin; i < end; ++i) {
            save_key(dict[i].key);
            save(dict[i].value);
        }
        put_op(op::setitems);
        batch_was_full = end - begin == batch_size;
        begin = end;
    } while (batch_was_full);
}

void Writer::commit_frame() {
    if (!frame_start_) return;
    const std::size_t start = *frame_start_;
    const std::size_t length = frame_length();
    frame_start_.reset();
    if (length >= frame_size_min) {
        out_.replace(start, frame_header_size, opcode_with(op::frame, length, 8));
    } else {
        out_.erase(start, frame_header_size);
    }
}

}  // namespace

std::string write_stream(const Value& value) { return Writer().run(value); }

}  // namespace vorlan::savegame
