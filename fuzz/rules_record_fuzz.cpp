// Fuzz target of the rules record of the board line: any text is read or refused with
// BadRecord, and what is read, written as the host writes it, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/rules_record_json.hpp"

using namespace vorlan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RulesRecord rules;
    try {
        rules = read_rules_record(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const BadRecord&) {
        return 0;
    }
    if (read_rules_record(to_json_text(rules_json(rules))) != rules) std::abort();
    return 0;
}
