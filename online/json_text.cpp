#include "online/json_text.hpp"

#include "base/utf8.hpp"

namespace vorlan {

namespace {

// nlohmann::json writes strings, numbers, booleans and null in the client's form: with
// ensure_ascii its escapes are \" \\ \b \f \n \r \t and \u with four lowercase digits (a
// pair of them beyond U+FFFF). Its separators are not: dump() puts a blank after a comma
// or colon only when it also breaks the line, while the client writes ", " and ": " on one
// line, so arrays and objects are walked here.
void write_scalar(std::string& out, const Json& value) {
    if (value.is_string()) require_utf8(value.get_ref<const std::string&>());
    out += value.dump(-1, ' ', true);
}

void write(std::string& out, const Json& value) {
    if (value.is_array()) {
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
            write_scalar(out, Json(key));
            out += ": ";
            write(out, item);
            sep = ", ";
        }
        out += '}';
    } else {
        write_scalar(out, value);
    }
}

}  // namespace

std::string to_json_text(const Json& value) {
    std::string out;
    write(out, value);
    return out;
}

}  // namespace vorlan
