/*
 * Launches the built game, or another program, in a temporary folder with its own speech server,
 * and lets tests wait on its windows, spoken lines and exit. The folder is filled before the
 * process starts, because the game_ initializer calls prepare_folder and needs folder_ and speech_
 * already built. The game's output goes to output.log in that folder, which output() reads back.
 */
#include "tests/e2e/game_process.hpp"

#include "tests/support/common/files.hpp"
#include "tests/support/speech/poll.hpp"
#include "vorlan/settings.hpp"

namespace vorlan::e2e {
namespace {

std::filesystem::path prepare_folder(const test::TempDir& folder, const GameOptions& game) {
    // Without with_pack no pack is copied; an empty pack path means the built one.
    if (game.with_pack)
        std::filesystem::copy_file(game.pack.empty() ? built_pack() : game.pack,
                                   folder.path() / settings::pack_file);
    return folder.path();
}

test::ChildProcess start_game(const std::filesystem::path& folder, const test::SpeechServer& speech,
                              const GameOptions& game) {
    test::ChildOptions options;
    options.env = {"SDL_AUDIODRIVER=" + game.audio_driver, "SPEECHD_ADDRESS=" + speech.address(),
                   "SPEECHD_CMD=" + speech.spawn_command().string()};
    options.env.insert(options.env.end(), game.env.begin(), game.env.end());
    // DISPLAY is added only when one was given, after the caller's env entries.
    if (!game.display.empty()) options.env.push_back("DISPLAY=" + game.display);
    options.log = folder / "output.log";
    // env -C: the game opens its pack in the working folder.
    const std::string program = game.program.empty() ? VORLAN_GAME : game.program.string();
    return test::ChildProcess({"env", "-C", folder.string(), program}, options);
}

}  // namespace

std::filesystem::path built_pack() { return VORLAN_BUILT_PACK; }

GameProcess::GameProcess(const GameOptions& options)
    : folder_("vorlan-e2e"),
      speech_({.speech_time = options.speech_time, .capture_file = {}}),
      started_(std::chrono::steady_clock::now()),
      game_(start_game(prepare_folder(folder_, options), speech_, options)) {}

GameProcess::~GameProcess() {
    // Stops a game that is still running when the object goes, as after a failed assertion.
    if (!game_.exited()) game_.stop();
}

std::optional<TopWindow> GameProcess::wait_for_window(const std::string& title,
                                                      std::chrono::milliseconds timeout) const {
    return e2e::wait_for_window(pid(), title, timeout);
}

std::vector<std::string> GameProcess::wait_for_spoken(std::size_t count,
                                                      std::chrono::milliseconds timeout) const {
    speech_.wait_for_lines(count, timeout);
    // Every line heard so far is returned, whatever count was, so callers check the size
    // themselves.
    return speech_.lines();
}

std::optional<int> GameProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    // Returns nullopt when the game has not exited within timeout; otherwise wait() gives its exit
    // status.
    if (!test::eventually([&] { return game_.exited(); }, timeout)) return std::nullopt;
    return game_.wait();
}

// Reads the log that start_game set as the game's output file.
std::string GameProcess::output() const { return test::read_file(folder_.path() / "output.log"); }

}  // namespace vorlan::e2e
