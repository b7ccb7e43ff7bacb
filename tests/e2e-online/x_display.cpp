/*
 * Starts a private Xvfb and drives it with xdotool and xclip, each run as a child process with
 * DISPLAY set to this server. The constructor reads the display number that Xvfb picks from its
 * log. Every later call goes through run(), which writes a command's output to a numbered file in
 * the temp folder and reads it back. paste() keeps an xclip alive in clipboard_ to serve the
 * selection until the next paste.
 */
#include "tests/e2e-online/x_display.hpp"

#include <sstream>
#include <stdexcept>

#include "tests/support/common/files.hpp"
#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

using namespace std::chrono_literals;

// Xvfb writes the display number that it chose, alone on a line, to its -displayfd.
std::string display_number_in(const std::string& log) {
    // Returns the first non-empty, all-digit line, e.g. "99" from a log ending "...\n99\n". It
    // returns "" while there is no such line yet, which keeps the constructor polling.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) return line;
    return "";
}

}  // namespace

XDisplay::XDisplay() {
    const auto log = dir_.path() / "xvfb.log";
    test::ChildOptions options;
    options.log = log;
    // With -displayfd 1 the number goes to Xvfb's standard output, which the constructor then
    // looks for in the log read below.
    server_ = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"},
        options);
    std::string number;
    // The lambda stores the number as a side effect; after 10s the log is put in the exception.
    if (!test::eventually(
            [&] { return !(number = display_number_in(test::read_file(log))).empty(); }, 10s))
        throw std::runtime_error("Xvfb did not start: " + test::read_file(log));
    name_ = ":" + number;
}

std::string XDisplay::run(std::vector<std::string> argv) const {
    // runs_ makes each run's file name unique, so calls never read one another's output; it is
    // mutable because run() is const.
    const auto output = dir_.path() / ("run-" + std::to_string(++runs_) + ".out");
    test::ChildOptions options;
    options.env = {"DISPLAY=" + name_};
    options.log = output;
    test::ChildProcess run(argv, options);
    // Waits for the program to exit before its output file is read.
    const int status = run.wait();
    const std::string text = test::read_file(output);
    std::filesystem::remove(output);
    // A non-zero exit yields "", which search() turns into no ids.
    return status == 0 ? text : "";
}

std::string XDisplay::xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv);
}

void XDisplay::keys(const std::vector<std::string>& names) const {
    std::vector<std::string> args{"key", "--delay", "50"};
    args.insert(args.end(), names.begin(), names.end());
    xdotool(args);
}

void XDisplay::type(const std::string& text) const { xdotool({"type", "--delay", "50", text}); }

void XDisplay::paste(const std::string& text) const {
    const auto file = dir_.path() / "clipboard.txt";
    test::write_file(file, text);
    // The previous xclip is released before the new one is created, so clipboard_ holds only the
    // newest.
    clipboard_.reset();
    test::ChildOptions options;
    options.env = {"DISPLAY=" + name_};
    options.log = dir_.path() / "xclip.log";
    // In the foreground, so that it ends with the test.
    clipboard_ = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i", file.string()},
        options);
    // Ctrl+V is pressed only once reading the clipboard back gives exactly `text`, so the paste
    // cannot come before xclip holds the selection.
    const auto taken = [&] { return run({"xclip", "-o", "-selection", "clipboard"}) == text; };
    if (!test::eventually(taken, 10s))
        throw std::runtime_error("the clipboard was not taken: " + test::read_file(options.log));
    keys({"ctrl+v"});
}

std::vector<std::string> XDisplay::windows_named(const std::string& pattern) const {
    return search("--name", pattern);
}

std::vector<std::string> XDisplay::windows_of_class(const std::string& pattern) const {
    return search("--class", pattern);
}

std::vector<std::string> XDisplay::search(const std::string& field,
                                          const std::string& pattern) const {
    std::istringstream lines(xdotool({"search", "--onlyvisible", field, pattern}));
    std::vector<std::string> ids;
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

}  // namespace vorlan::e2e
