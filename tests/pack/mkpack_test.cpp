// The mkpack tool as a user runs it: arguments, the password in the environment, exit codes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pack/secure_pack.hpp"
#include "tests/pack/pack_test_support.hpp"
#include "tests/support/common/temp_dir.hpp"

// POSIX's environment array, declared so the child's environment can be built from this process's.
extern char** environ;

namespace vorlan::pack {
namespace {

// The run's exit code, or -1 if it did not exit normally, and everything it wrote to standard
// error.
struct ToolRun {
    int exit_code;
    std::string error_output;
};

// Runs mkpack with the given arguments and, if any, the password in its environment.
ToolRun mkpack(const std::vector<std::string>& args, std::optional<std::string> password) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Any inherited password variable is dropped, so only the password argument decides what
        // mkpack sees: nullopt leaves it unset, while "" sets it empty.
        if (std::string_view(*entry).starts_with("VORLAN_PACK_PASSWORD=")) continue;
        environment.emplace_back(*entry);
    }
    if (password) environment.push_back("VORLAN_PACK_PASSWORD=" + *password);
    // Builds the null-terminated char* array posix_spawn expects; the pointers point into the
    // strings, so argv and environment must outlive the spawn.
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (auto& text : strings) result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    };
    // argv[0] is the tool's own path, followed by the given arguments.
    std::vector<std::string> argv{MKPACK_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    auto argv_pointers = pointers(argv);
    auto environment_pointers = pointers(environment);

    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard error becomes the pipe's write end and the read end is closed there;
    // standard output is inherited.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, MKPACK_PATH, &actions, nullptr, argv_pointers.data(),
                                    environment_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once; while any writer stays open, read never sees end of
    // file.
    close(pipe_ends[1]);
    if (spawned != 0) throw std::runtime_error("cannot start mkpack");

    ToolRun run{-1, {}};
    char buffer[512];
    // Reads until end of file, once the child has exited and its stderr is closed, or until an
    // error.
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        run.error_output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    // Reaps the child; the exit status counts only if it exited normally, and a signal gives -1.
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Mkpack : public testing::Test {
  protected:
    // A source tree with a mixed-case subfolder: src/Sounds/Tap.ogg and src/win.ogg.
    void SetUp() override {
        std::filesystem::create_directories(dir / "src" / "Sounds");
        test::write_file(dir / "src" / "Sounds" / "Tap.ogg", std::string_view("tap bytes"));
        test::write_file(dir / "src" / "win.ogg", std::string_view("win bytes"));
    }
    // Path string of a file under the test directory.
    std::string path(const char* name) const { return (dir / name).string(); }

    test::TempDir dir;
    const std::string password = "0123abcd";
};

TEST_F(Mkpack, CreatesFromPairsAndUnpacks) {
    // create takes the output path, then NAME=PATH pairs.
    const ToolRun created =
        mkpack({"create", path("p.dat"), "sounds/tap.ogg=" + path("src/Sounds/Tap.ogg"),
                "sounds/win.ogg=" + path("src/win.ogg")},
               password);
    ASSERT_EQ(created.exit_code, 0) << created.error_output;
    // A successful create writes nothing to standard error.
    EXPECT_EQ(created.error_output, "");
    EXPECT_EQ(*SecurePack::open(path("p.dat"), password)->load("sounds/win.ogg"),
              test::text_bytes("win bytes"));

    const ToolRun unpacked = mkpack(
        {"unpack", path("p.dat"), path("out"), "sounds/tap.ogg", "SOUNDS/WIN.OGG"}, password);
    ASSERT_EQ(unpacked.exit_code, 0) << unpacked.error_output;
    EXPECT_EQ(test::read_file(dir / "out/sounds/tap.ogg"), test::text_bytes("tap bytes"));
    EXPECT_EQ(test::read_file(dir / "out/sounds/win.ogg"), test::text_bytes("win bytes"));
}

TEST_F(Mkpack, CreatesFromAFolderListing) {
    // With --dir, each asset's name begins with the folder path as given, so the tap asset is
    // found by its full source path; normalization handles the capitals and any leading slash.
    const ToolRun created = mkpack({"create", path("p.dat"), "--dir", path("src")}, password);
    ASSERT_EQ(created.exit_code, 0) << created.error_output;
    const auto pack = SecurePack::open(path("p.dat"), password);
    EXPECT_EQ(*pack->load(path("src") + "/Sounds/Tap.ogg"), test::text_bytes("tap bytes"));
    EXPECT_TRUE(pack->has(path("src") + "/win.ogg"));
}

TEST_F(Mkpack, ErrorsPrintTheMessageAndExitWithOne) {
    const std::string tap = "t=" + path("src/win.ogg");
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> password;
        std::string output;
    };
    // Each case must fail with exit code 1 and exactly this message: password unset, password
    // empty, an argument without '=', and unpacking a file that is not a pack.
    const std::vector<Case> cases{
        {{"create", path("p.dat"), tap},
         std::nullopt,
         "The environment variable VORLAN_PACK_PASSWORD is not set.\n"},
        {{"create", path("p.dat"), tap}, "", "Password must be a non-empty string.\n"},
        {{"create", path("p.dat"), "no-equals-sign"},
         password,
         "Expected NAME=PATH, got: no-equals-sign\n"},
        {{"unpack", path("src/win.ogg"), path("out"), "x"},
         password,
         "Not a valid SecurePack file.\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = mkpack(c.args, c.password);
        EXPECT_EQ(run.exit_code, 1) << c.output;
        EXPECT_EQ(run.error_output, c.output);
    }
    // Usage errors: no arguments, an unknown command, create with no pairs, --dir without a
    // folder, unpack with no names.
    for (const std::vector<std::string>& usage : {std::vector<std::string>{},
                                                  {"list", path("p.dat")},
                                                  {"create", path("p.dat")},
                                                  {"create", path("p.dat"), "--dir"},
                                                  {"unpack", path("p.dat"), path("out")}}) {
        const ToolRun run = mkpack(usage, password);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.error_output.starts_with("usage: mkpack")) << run.error_output;
    }
    // None of the failing runs leaves a pack file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "p.dat"));
}

// A header that nests 100,000 deep, before a member that makes the parsed object grow and
// copy the deep one.
TEST_F(Mkpack, UnpackRefusesADeeplyNestedHeaderInOneLine) {
    test::PackFile file;
    // Valid magic and version 1, so the tool gets as far as parsing the header.
    file.prefix_start = {'S', 'P', 'A', 'K', 1};
    file.header = "{\"x\":" + std::string(100'000, '[') + std::string(100'000, ']') +
                  ",\"entries\":{},\"version\":1}";
    file.write(path("deep.dat"));
    const ToolRun run = mkpack({"unpack", path("deep.dat"), path("out"), "a"}, password);
    EXPECT_EQ(run.exit_code, 1);
    // The tool exits normally with 1 and reports invalid JSON.
    EXPECT_EQ(run.error_output, "Invalid header JSON.\n");
}

TEST_F(Mkpack, UnpackWithWrongPasswordFindsNothing) {
    ASSERT_EQ(mkpack({"create", path("p.dat"), "a=" + path("src/win.ogg")}, password).exit_code, 0);
    // A wrong password matches no token, so the name is reported as not found in its normalized
    // form "a".
    const ToolRun run = mkpack({"unpack", path("p.dat"), path("out"), "A"}, "other");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.error_output, "Asset not found: a\n");
}

}  // namespace
}  // namespace vorlan::pack
