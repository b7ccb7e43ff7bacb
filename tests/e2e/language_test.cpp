// The built game in the player's locale: Russian with the Russian catalog, English in a
// language that has none.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/e2e/game_steps.hpp"
#include "tests/support/common/locales.hpp"

namespace vorlan::e2e {
namespace {

// Only the environment changes, so the built game, its pack and the dummy audio driver stay as in
// GameOptions' defaults.
GameOptions in_locale(const std::string& locale) {
    return GameOptions{.env = test::locale_environment(locale)};
}

// The language speech-dispatcher was told for each text spoken so far.
std::set<std::string> languages_spoken(GameProcess& game) {
    std::set<std::string> languages;
    // Each voice record's last space-separated word is its language, so "62 50 85 en" gives "en";
    // a record with no space is taken whole, since npos + 1 wraps to 0.
    for (const std::string& voice : game.speech_server().voices())
        languages.insert(voice.substr(voice.rfind(' ') + 1));
    return languages;
}

// The menu choice is still named "english" in the steps, but the texts awaited are
// russian_start's; square names such as "A2" stay Latin in both languages.
TEST(Language, TheOfflineOpeningIsHeardInRussian) {
    GameProcess game(in_locale("ru_RU.UTF-8"));
    ASSERT_NO_THROW(start_english_as_white(game, russian_start));
    EXPECT_EQ(hear(game, {"Up", "Up", "Right", "Right", "m"}, 5),
              (Spoken{"A2", "Белая шашка", "B3", "Белая шашка", "Белая шашка выбрана для хода."}));
    EXPECT_EQ(hear(game, {"Up", "Right", "m"}, 5),
              (Spoken{"C4", "D4", "Шашка пошла с C3 на D4", "Соперник ходит шашкой с F6 на E5.",
                      "Ваш ход."}));
    // "l" says the opponent's last move again and "d" says the score.
    EXPECT_EQ(hear(game, {"l", "d"}, 2),
              (Spoken{"Соперник ходит шашкой с F6 на E5.", "Белые: 0 очков, Чёрные: 0 очков."}));
    // A set equal to {"ru"} means every text spoken was sent with the language "ru".
    EXPECT_EQ(languages_spoken(game), std::set<std::string>{"ru"});
    EXPECT_EQ(close_game(game, russian_start.frame_title), 0) << game.output();
}

TEST(Language, ALocaleWithoutCatalogGivesEnglish) {
    GameProcess game(in_locale("de_DE.UTF-8"));
    ASSERT_NO_THROW(start_english_as_white(game));
    EXPECT_EQ(hear(game, {"Up", "Up", "Right", "Right", "m", "Up", "Right", "m"}, 10),
              (Spoken{"A2", "White soldier", "B3", "White soldier",
                      "white soldier selected for move.", "C4", "D4", "soldier moved from C3 to D4",
                      "Opponent moves soldier from F6 to E5.", "It is your turn."}));
    EXPECT_EQ(languages_spoken(game), std::set<std::string>{"en"});
    EXPECT_EQ(close_game(game), 0) << game.output();
}

}  // namespace
}  // namespace vorlan::e2e
