// The braille layer against a real brltty on a test display, without a desktop: no xbrlapi
// tells brltty of a focus, so the display is the game's as soon as it takes it.
#include "ui/platform/braille_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "tests/support/braille/brltty.hpp"
#include "tests/support/server/loopback_port.hpp"

namespace vorlan::platform {
namespace {

using namespace std::chrono_literals;

// The process's BrlAPI settings, for the time of a test.
class BrlapiHost {
  public:
    explicit BrlapiHost(const std::string& host) {
        setenv("BRLAPI_HOST", host.c_str(), 1);
        setenv("BRLAPI_AUTH", "none", 1);
    }
    ~BrlapiHost() {
        unsetenv("BRLAPI_HOST");
        unsetenv("BRLAPI_AUTH");
    }
};

constexpr unsigned long game_window = 4242;

TEST(BrailleOutput, TextsTogetherAreReadOnAndAKeyStartsAnew) {
    test::BrailleDisplay display(20);
    test::Brltty brltty(display);
    const BrlapiHost host(brltty.host());
    BrailleOutput braille;
    braille.set_window(game_window);

    braille.show("soldier moved from C3 to D4");
    ASSERT_TRUE(display.wait_for("soldier moved from C"));
    std::size_t from = display.count();
    braille.start_anew();  // a key cuts the speech off: the display keeps its text
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(display.count(), from);

    braille.show("Opponent moves soldier from F6 to E5.");
    braille.show("It is your turn.");
    ASSERT_TRUE(display.wait_for("Opponent moves soldi", from));
    from = display.count();
    ASSERT_TRUE(display.press("FWINRT"));
    EXPECT_TRUE(display.wait_for("er from F6 to E5. It", from));
    ASSERT_TRUE(display.press("FWINRT"));
    EXPECT_TRUE(display.wait_for(" is your turn.", from));

    // What comes after a pause is shown in place of the text shown, from its start.
    std::this_thread::sleep_for(BrailleOutput::together_time);
    from = display.count();
    braille.show("A1.");
    EXPECT_TRUE(display.wait_for("A1.", from));
}

// A port that takes connections and never answers: nothing that the game calls waits for
// it, and the output ends within its grace.
TEST(BrailleOutput, APortThatNeverAnswersFreezesNothing) {
    const test::LoopbackPort silent(true);
    const BrlapiHost host("127.0.0.1:" + std::to_string(silent.port - 4101));
    auto ended = std::async(std::launch::async, [] {
        BrailleOutput braille;
        braille.set_window(game_window);
        for (int i = 0; i < 1000; ++i) braille.show("White soldier");
        std::this_thread::sleep_for(200ms);  // connecting, and never answered
    });
    EXPECT_EQ(ended.wait_for(5s), std::future_status::ready);
}

}  // namespace
}  // namespace vorlan::platform
