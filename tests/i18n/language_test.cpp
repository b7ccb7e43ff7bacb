// The player's texts: English in the C locale and in a language without a catalog, Russian
// in ru_RU.UTF-8, where the texts that travel stay English and are translated on arrival.
#include "i18n/language.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "i18n/sentences.hpp"
#include "online/state_relay.hpp"
#include "rules/move_entry.hpp"
#include "rules/variants.hpp"
#include "tests/support/common/boards.hpp"
#include "tests/support/common/locales.hpp"
#include "tests/support/common/recorders.hpp"
#include "ui/announcements.hpp"

namespace vorlan {
namespace {

// The process takes `locale` (generated when it is not "C") as the game takes it at start.
void use_locale(const std::string& locale) {
    if (locale != "C") setenv("LOCPATH", test::generated_locale(locale).c_str(), 1);
    setenv("LC_ALL", locale.c_str(), 1);
    unsetenv("LANGUAGE");
    use_player_language();
}

class InLocale : public ::testing::Test {
  protected:
    void TearDown() override { use_locale("C"); }
};

TEST(Fill, PlacesEachArgument) {
    const std::pair<std::string, std::string> cases[] = {
        {"%s moved from %s to %s", "a moved from b to c"},
        {"from %2$s to %3$s: %1$s", "from b to c: a"},
        {"100%% of %s", "100% of a"},
        {"%s %s %s %s", "a b c %s"},  // no fourth argument
        {"%4$s and %0$s", "%4$s and %0$s"},
        {"ends with %", "ends with %"},
    };
    for (const auto& [pattern, filled] : cases)
        EXPECT_EQ(fill(pattern, {"a", "b", "c"}), filled) << pattern;
}

// Every English text that travels, as the game and the server write it.
const std::pair<std::string, std::string> travelling[] = {
    {"soldier moved from C3 to D4", "Шашка пошла с C3 на D4"},
    {"king moved from J10 to A1", "Дамка пошла с J10 на A1"},
    {"Piece promoted at B8", "Шашка прошла в дамки на B8"},
    {"white captures soldier at E5 by moving D4 to F6", "Белые бьют шашку на E5 ходом с D4 на F6"},
    {"black captures king at E5 by moving D4 to F6", "Чёрные бьют дамку на E5 ходом с D4 на F6"},
    {"Piece promoted to king.", "Шашка прошла в дамки."},
    {"soldier captured.", "Шашка взята."},
    {"Opponent moves soldier from F6 to E5.", "Соперник ходит шашкой с F6 на E5."},
    {"Opponent captures king at F6 by moving G7 to E5.",
     "Соперник бьёт дамку на F6 ходом с G7 на E5."},
    {"Opponent promotes at H8.", "Соперник проходит в дамки на H8."},
    {"Your friend aborted the prompt.", "Ваш друг отменил ввод сообщения."},
    {"Connected to the game server.", "Подключено к игровому серверу."},
    {"Your game code is 042317.", "Код вашей партии: 042317."},
    {"Welcome, Анна.", "Добро пожаловать, Анна."},
    {"You are playing with Bob | x.", "Ваш соперник: Bob | x."},
    {"There is no game waiting with that code.", "Нет ожидающей партии с таким кодом."},
    {"That game already has two players.", "В этой партии уже два игрока."},
    {"The game server is closing.", "Игровой сервер закрывается."},
    {"Join Game.", "Присоединиться к партии."},
};

// Texts that are no form: kept as they came.
const std::string unknown[] = {
    "",
    "hello",
    "soldier moved from C3 to D4 now",
    "soldier moved from C345 to D4",
    "soldier moved from 3C to D4",
    "soldier moved from C to D4",
    "Your game code is .",
    "Your game code is 12a.",
    "Welcome, .",
    "Welcome, Bob",
    "Opponent moves soldier from F6 to E5",
};

TEST_F(InLocale, TheCLocaleKeepsEveryTextEnglish) {
    use_locale("C");
    EXPECT_EQ(texts_language(), "en");
    for (const auto& [english, russian] : travelling) EXPECT_EQ(translated(english), english);
    EXPECT_STREQ(tr("Offline Game."), "Offline Game.");
    EXPECT_EQ(scores_text({1, 2}), "White: 2 points, Black: 1 points.");
}

TEST_F(InLocale, ALanguageWithoutCatalogIsEnglish) {
    use_locale("de_DE.UTF-8");
    EXPECT_EQ(texts_language(), "en");
    for (const auto& [english, russian] : travelling) EXPECT_EQ(translated(english), english);
    EXPECT_EQ(scores_text({0, 1}), "White: 1 points, Black: 0 points.");
    EXPECT_EQ(turn_text(Turn::white, true), "It is your turn.");
}

TEST_F(InLocale, RussianTranslatesEveryTravellingTextFormByForm) {
    use_locale("ru_RU.UTF-8");
    EXPECT_EQ(texts_language(), "ru");
    for (const auto& [english, russian] : travelling) EXPECT_EQ(translated(english), russian);
    for (const std::string& text : unknown) EXPECT_EQ(translated(text), text);
}

TEST_F(InLocale, RussianCountsWithItsThreePluralForms) {
    use_locale("ru_RU.UTF-8");
    EXPECT_EQ(scores_text({0, 1}), "Белые: 1 очко, Чёрные: 0 очков.");
    EXPECT_EQ(scores_text({22, 3}), "Белые: 3 очка, Чёрные: 22 очка.");
    EXPECT_EQ(scores_text({11, 21}), "Белые: 21 очко, Чёрные: 11 очков.");
    EXPECT_EQ(piece_words('W'), "Белая дамка");
    EXPECT_EQ(last_move_text(LastMove{{"Opponent moves soldier from F6 to E5."}}),
              "Соперник ходит шашкой с F6 на E5.");
}

// The recogniser reads no text longer than any form can be: such a text is said as it came.
TEST_F(InLocale, ATextLongerThanTheBoundIsKeptAsItCame) {
    use_locale("ru_RU.UTF-8");
    const std::string longest = "Welcome, " + std::string(max_known_text - 10, 'x') + ".";
    ASSERT_EQ(longest.size(), max_known_text);
    EXPECT_EQ(translated(longest),
              "Добро пожаловать, " + std::string(max_known_text - 10, 'x') + ".");
    const std::string longer = "Welcome, " + std::string(max_known_text - 9, 'x') + ".";
    EXPECT_EQ(translated(longer), longer);
}

// A Russian player's move online: said in Russian; the move list and the relayed line stay
// English, as the friend's client and saved games read them.
TEST_F(InLocale, ARussianPlayersMoveTravelsInEnglish) {
    use_locale("ru_RU.UTF-8");
    test::Log log;
    test::RecordingVoice<> voice{log};
    test::RecordingHandoff handoff{log};
    GameState s;
    StateRelay relay{s};
    s.set_gamemode(variant_record(4));  // russian
    s.set_board(test::board_with(8, {{5, 2, 'w'}, {0, 1, 'b'}}));
    s.set_move_stack({});
    s.set_scores({0, 0});
    s.set_wantturn(true);
    s.set_turn(Turn::white);
    s.set_mode(Mode::online);
    s.set_socket(std::make_shared<test::RecordingConnection>(log, true));
    for (const Square press : {Square{5, 2}, Square{4, 3}}) {
        s.set_cursor(press.row, press.col);
        move(s, voice, relay, handoff);
    }
    EXPECT_EQ(log, (test::Log{"Белая шашка выбрана для хода.", "Шашка пошла с C3 на D4",
                              "relay:send speak|soldier moved from C3 to D4\n", "play:tap.ogg",
                              "relay:send play|tap.ogg\n", "update_state"}));
    EXPECT_EQ(s.move_stack(), std::vector<std::string>{"soldier moved from C3 to D4"});
}

}  // namespace
}  // namespace vorlan
