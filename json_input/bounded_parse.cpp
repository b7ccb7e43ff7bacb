#include "json_input/bounded_parse.hpp"

#include <string>

namespace vorlan::json_input {

nlohmann::ordered_json parse(std::string_view text, int max_depth) {
    using Json = nlohmann::ordered_json;
    // `depth` counts the arrays and objects around the one that starts.
    const Json::parser_callback_t bound = [max_depth](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= max_depth) {
            throw TooDeep("arrays and objects nest deeper than " + std::to_string(max_depth));
        }
        return true;
    };
    return Json::parse(text, bound);
}

}  // namespace vorlan::json_input
