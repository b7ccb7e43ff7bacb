// mkpack: writes and unpacks asset packs. The password comes from VORLAN_PACK_PASSWORD, never
// from the command line, where every user of the machine could read it.
//
//   mkpack create PACK NAME=PATH...
//   mkpack create PACK --dir DIR
//   mkpack unpack PACK OUTDIR NAME...
//   mkpack --help | --version
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pack/secure_pack.hpp"
#include "tools/standard_options.hpp"

namespace {

using vorlan::pack::FileList;
using vorlan::pack::SecurePack;

// Also the message of UsageError, so a wrong command prints this text through main's catch and
// exits 1, while --help prints it and exits 0.
constexpr const char* USAGE =
    "usage: mkpack create PACK NAME=PATH...\n"
    "       mkpack create PACK --dir DIR\n"
    "       mkpack unpack PACK OUTDIR NAME...\n"
    "       mkpack --help | --version\n"
    "The password is read from the environment variable VORLAN_PACK_PASSWORD.";

struct UsageError : std::runtime_error {
    UsageError() : std::runtime_error(USAGE) {}
};

std::string password_from_environment() {
    const char* password = std::getenv("VORLAN_PACK_PASSWORD");
    if (password == nullptr) {
        throw std::runtime_error("The environment variable VORLAN_PACK_PASSWORD is not set.");
    }
    return password;
}

// Splits at the first '=', so "a=b=c" gives the name "a" and the path "b=c".
FileList files_from_pairs(const std::vector<std::string>& pairs) {
    FileList files;
    for (const std::string& pair : pairs) {
        const auto equals = pair.find('=');
        if (equals == std::string::npos) {
            throw std::invalid_argument("Expected NAME=PATH, got: " + pair);
        }
        files.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return files;
}

// args starts with PACK. For "mkpack create p.pack --dir d" it is {p.pack, --dir, d}. With pairs,
// at least one must follow PACK.
void create(const std::vector<std::string>& args) {
    if (args.size() < 2) throw UsageError();
    const bool from_folder = args[1] == "--dir";
    if (from_folder && args.size() != 3) throw UsageError();
    // The password is read before the files are gathered, so an unset variable fails before any
    // folder is walked.
    const std::string password = password_from_environment();
    const FileList files = from_folder ? SecurePack::build_dict(args[2])
                                       : files_from_pairs({args.begin() + 1, args.end()});
    SecurePack::create(args[0], files, password);
}

// args is PACK, then OUTDIR, then at least one NAME.
void unpack(const std::vector<std::string>& args) {
    if (args.size() < 3) throw UsageError();
    const auto pack = SecurePack::open(args[0], password_from_environment());
    pack->unpack(args[1], {args.begin() + 2, args.end()});
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version count only as the sole argument. With more arguments they fall through
    // to the command check.
    if (argc == 2) {
        if (const auto status = vorlan::tools::answer_standard_option(argv[1], "mkpack", USAGE))
            return *status;
    }
    try {
        // Skips argv[0] and the command word. With argc 1 only argv[0] is skipped, which leaves
        // args empty.
        const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
        // Without a command the empty view matches neither word and ends in UsageError.
        const std::string_view command = argc > 1 ? argv[1] : "";
        if (command == "create") {
            create(args);
        } else if (command == "unpack") {
            unpack(args);
        } else {
            throw UsageError();
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
