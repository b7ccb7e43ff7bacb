#include "online/json_text.hpp"

#include "online/utf8.hpp"

namespace vorlan {

namespace {

// One UTF-16 unit as \u and four lowercase hexadecimal digits.
void append_u_escape(std::string& out, char32_t unit) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
}

void append_escaped(std::string& out, char32_t cp) {
    switch (cp) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        default:
            break;
    }
    if (cp >= 0x20 && cp < 0x7F) {
        out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
        append_u_escape(out, cp);
    } else {
        char32_t v = cp - 0x10000;
        append_u_escape(out, 0xD800 + (v >> 10));
        append_u_escape(out, 0xDC00 + (v & 0x3FF));
    }
}

void write_string(std::string& out, const std::string& text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        auto cp = next_code_point(text, pos);
        if (!cp) throw BadUtf8();
        append_escaped(out, *cp);
    }
    out += '"';
}

void write(std::string& out, const Json& value) {
    if (value.is_string()) {
        write_string(out, value.get_ref<const std::string&>());
    } else if (value.is_array()) {
        out += '[';
        const char* sep = "";
        for (const Json& item : value) {
            out += sep;
            write(out, item);
            sep = ", ";
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        const char* sep = "";
        for (const auto& [key, item] : value.items()) {
            out += sep;
            write_string(out, key);
            out += ": ";
            write(out, item);
            sep = ", ";
        }
        out += '}';
    } else {
        out += value.dump();  // numbers, booleans and null have one form only
    }
}

}  // namespace

std::string to_json_text(const Json& value) {
    std::string out;
    write(out, value);
    return out;
}

}  // namespace vorlan
