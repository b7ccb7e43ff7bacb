// A real brltty for tests: the Virtual braille driver on a test display, no screen or speech
// driver, no configuration of the system's, and BrlAPI on a loopback port of its own without
// authentication, where the game finds it through BRLAPI_HOST and BRLAPI_AUTH.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/braille/braille_display.hpp"
#include "tests/support/common/temp_dir.hpp"
#include "tests/support/speech/child_process.hpp"

namespace vorlan::test {

class Brltty {
  public:
    // Starts it on `display` and waits until its BrlAPI takes connections. Throws
    // std::runtime_error, with its log, when it does not within a few seconds.
    explicit Brltty(BrailleDisplay& display);
    ~Brltty();
    Brltty(const Brltty&) = delete;
    Brltty& operator=(const Brltty&) = delete;

    // BRLAPI_HOST and BRLAPI_AUTH, "NAME=value", for a client of this brltty.
    std::vector<std::string> client_env() const;
    // "127.0.0.1:N", BrlAPI's name for its port.
    std::string host() const;

    // Starts it again after kill(), on the same port.
    void start();
    // SIGKILL: a brltty that crashes.
    void kill();

  private:
    BrailleDisplay& display_;
    TempDir dir_;
    int api_port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace vorlan::test
