// The built game as a player starts it: its own process in a fresh working folder, on this
// test's display, its speech captured by a private speech server, its sounds played into
// SDL's dummy driver.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/x_windows.hpp"
#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/child_process.hpp"
#include "tests/support/speech/speech_server.hpp"

namespace vorlan::e2e {

using namespace std::chrono_literals;

struct GameOptions {
    // The program started; the built game when empty.
    std::filesystem::path program{};
    // Whether the working folder holds a copy of the asset pack.
    bool with_pack = true;
    // The pack copied there; the built one when empty.
    std::filesystem::path pack{};
    // SDL_AUDIODRIVER for the game.
    std::string audio_driver = "dummy";
    // More environment for the game, "NAME=value".
    std::vector<std::string> env = {};
    // DISPLAY for the game; this test's display when empty.
    std::string display{};
    // How long the speech server takes to say each text.
    std::chrono::milliseconds speech_time{0};
};

// The asset pack that the build wrote beside the game.
std::filesystem::path built_pack();

class GameProcess {
  public:
    explicit GameProcess(const GameOptions& options = {});
    // Ends the game when it is still running.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return game_.pid(); }
    // The working folder the game was started in.
    const std::filesystem::path& folder() const { return folder_.path(); }
    // The moment just before the game's process was started.
    std::chrono::steady_clock::time_point started_at() const { return started_; }
    std::vector<TopWindow> windows() const { return visible_windows(pid()); }
    std::optional<TopWindow> wait_for_window(const std::string& title,
                                             std::chrono::milliseconds timeout = 10s) const;

    // The private speech server the game speaks to, to be stopped and started again; the
    // game's speech library may start it again too.
    test::SpeechServer& speech_server() { return speech_; }
    // The texts spoken so far, oldest first.
    std::vector<std::string> spoken() const { return speech_.lines(); }
    // Waits until `count` texts have been spoken in all and returns them.
    std::vector<std::string> wait_for_spoken(std::size_t count,
                                             std::chrono::milliseconds timeout = 10s) const;

    // The exit status once the game has ended within `timeout`.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = 10s);
    // What the game wrote to standard output and standard error.
    std::string output() const;

  private:
    test::TempDir folder_;
    test::SpeechServer speech_;
    std::chrono::steady_clock::time_point started_;
    test::ChildProcess game_;
};

}  // namespace vorlan::e2e
