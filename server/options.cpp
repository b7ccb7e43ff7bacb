/*
 * Turns the command line into Options. Arguments are read in pairs, an option and then its value.
 * Each number is checked against the range of its option, and the four limits are written straight
 * into options.limits. A later pair for the same option overwrites an earlier one, and anything
 * not given keeps the default from Options.
 */
#include "server/options.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <thread>

namespace vorlan::server {

namespace {

// std::from_chars reads plain unsigned decimal. Empty text, a sign, a leading blank, trailing
// characters as in "12x", overflow and values outside lowest..highest all fail the same way. For
// example, "--port" with "70000" throws "--port takes a number from 0 to 65535".
std::uint64_t number(const std::string& option, const std::string& text, std::uint64_t lowest,
                     std::uint64_t highest) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < lowest ||
        value > highest)
        throw UsageError(option + " takes a number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest));
    return value;
}

}  // namespace

// hardware_concurrency returns 0 when the count is unknown, which the clamp raises to 1; eight
// cores give 4.
unsigned default_threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

Options parse_options(const std::vector<std::string>& args) {
    Options options;
    Limits& limits = options.limits;
    constexpr std::uint64_t one_day = 24 * 60 * 60;
    // Stepping by two means an odd count leaves a last option with no value. That is caught before
    // args[i + 1] is read, so {"--port"} throws "--port needs a value".
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (i + 1 == args.size()) throw UsageError(option + " needs a value");
        const std::string& value = args[i + 1];
        if (option == "--port") {
            // The range includes 0, which Options' usage text describes as taking a free port.
            options.port = static_cast<int>(number(option, value, 0, 65535));
        } else if (option == "--bind") {
            options.bind = value;
        } else if (option == "--threads") {
            options.threads = static_cast<unsigned>(number(option, value, 1, 64));
        } else if (option == "--max-connections") {
            limits.max_connections = number(option, value, 1, 1000000);
        } else if (option == "--max-per-address") {
            limits.max_per_address = number(option, value, 1, 1000000);
        } else if (option == "--identify-seconds") {
            limits.identify_time = std::chrono::seconds(number(option, value, 1, 60));
        } else if (option == "--idle-seconds") {
            limits.idle_time = std::chrono::seconds(number(option, value, 1, one_day));
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    return options;
}

}  // namespace vorlan::server
