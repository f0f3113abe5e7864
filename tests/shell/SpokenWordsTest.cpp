// The words of spoken play: a tile's name in each set, a cell, a place, what a press did, the clock; in
// English from the game's string table, and in each language from its catalogue.
#include "shell/SpokenWords.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>

#include "platform/resources/translation.h"

namespace {

// The catalogues are looked up in the share/locale folder under the run folder fixed at build
// time.
const std::string LocaleDir = std::string(BRIXEL_RUN_DIR) + "/share/locale";

// The game's texts in one language's catalogue while it lives, in English again after.
class InLanguage {
 public:
  // Only LANGUAGE is left set, so no locale variable from the test's own environment competes with
  // the language asked for.
  explicit InLanguage(const char* language) {
    setenv("LANGUAGE", language, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    brixel::resources::start_translations("brixel", LocaleDir);
  }
  // The environment stays as the constructor left it; only the translations are restarted.
  ~InLanguage() { brixel::resources::start_translations("none", LocaleDir); }
  // Copying is deleted so that only one object restarts the translations when it goes.
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

// A group below 2 adds no group or points part, and the points are the group's size squared: 12
// gives 144, 3 gives 9. The code '0', and a code past 'f' such as 'g', is spoken as "Empty".
TEST(SpokenWords, CellsByTheirColourAndEmblemInEachSet) {
  const struct {
    TileSet set;
    char code;
    int group;
    const char* said;
  } rows[] = {
      {Spheres, 'a', 12, "red heart, group of 12, 144 points"},
      {Spheres, 'f', 1, "purple four dots"},
      {Apples, 'f', 2, "pink four dots, group of 2, 4 points"},
      {Original, 'e', 0, "grey ring"},
      {Original, 'f', 3, "black four dots, group of 3, 9 points"},
      {Spheres, '0', 0, "Empty"},
      {Apples, 'g', 5, "Empty"},
  };
  for (const auto& row : rows) {
    // The set and code go into the failure message so the failing row can be told apart.
    EXPECT_EQ(CellPhrase(row.set, row.code, row.group), row.said) << row.set << " " << row.code;
  }
}

TEST(SpokenWords, WhatAPressDidInOnePhrase) {
  // A level of 0 adds no level sentence, and with the game not over the phrase stops after the
  // score.
  EXPECT_EQ(AfterPressPhrase(144, 1344, 0, false, 0), "plus 144, score 1344");
  EXPECT_EQ(AfterPressPhrase(4, 1004, 3, false, 0), "plus 4, score 1004. Level 3, plus 5000");
  EXPECT_EQ(AfterPressPhrase(9, 109, 0, true, 109), "plus 9, score 109. Game over, final score 109");
  // With nothing gained, the gain and score part is left out and only the end is said.
  EXPECT_EQ(AfterPressPhrase(0, 0, 0, true, 7000), "Game over, final score 7000");
  // No points, no level and no end give an empty phrase.
  EXPECT_EQ(AfterPressPhrase(0, 500, 0, false, 0), "");
}

TEST(SpokenWords, TheClockInWords) {
  const struct {
    const char* clock;
    int seconds;
    const char* said;
  } rows[] = {
      {"2:00", 120, "2 minutes left"},   {"1:05", 65, "1 minute 5 seconds left"},
      {"0:10", 10, "10 seconds left"},   {"0:01", 1, "1 second left"},
      {"10:00", 600, "10 minutes left"}, {"0:00", 0, "Time is up"},
  };
  for (const auto& row : rows) {
    // The clock text is minutes, a colon and two digits of seconds: "1:05" is 1 * 60 + 5 = 65.
    EXPECT_EQ(ClockSeconds(row.clock), row.seconds) << row.clock;
    EXPECT_EQ(TimeLeftPhrase(row.seconds), row.said) << row.clock;
  }
  // Each of these gives -1: no minutes, a one-digit seconds part, 60 seconds, a letter, or three
  // digits after the colon.
  for (const char* notAClock : {"", ":00", "1:6", "1:60", "a:00", "1:000"}) {
    EXPECT_EQ(ClockSeconds(notAClock), -1) << notAClock;
  }
  // A time of -1 leaves the time part out, and 70 seconds is said as 1 minute 10 seconds.
  EXPECT_EQ(StatusPhrase(2, 1200, -1), "Level 2, score 1200");
  EXPECT_EQ(StatusPhrase(3, 0, 70), "Level 3, score 0, 1 minute 10 seconds left");
  // Row and column are counted from 0 here and spoken from 1.
  EXPECT_EQ(PlacePhrase(0, 17), "row 1, column 18");
}

TEST(SpokenWords, ANewGameAndTheKeysWithoutAnAnswer) {
  // A normal game ignores the two texts; a speed game says both, between its name and the status.
  EXPECT_EQ(NewGamePhrase(false, "", "", 1, 0), "New game. Level 1, score 0");
  EXPECT_EQ(NewGamePhrase(true, "Click to start", "Level 2, 5 min", 2, 0),
            "Speed game. Click to start. Level 2, 5 min. Level 2, score 0");
  EXPECT_EQ(NoClockPhrase(), "No clock: this is not a speed game");
  EXPECT_EQ(NoCursorPhrase(), "No cursor: press an arrow key");
}

TEST(SpokenWords, EachLanguageSaysItsOwnWordsInItsOwnOrder) {
  const struct {
    const char* language;
    const char* cell;        // apples' 'f' in a group of 2
    const char* afterPress;  // 4 points, then level 3
    const char* timeLeft;    // 1:05
    const char* status;      // level 3, score 0, 2:00 left
  } rows[] = {
      {"de", "vier rosa Punkte, Gruppe aus 2, 4 Punkte", "plus 4, Punkte 1004. Stufe 3, plus 5000",
       "noch 1 Minute 5 Sekunden", "Stufe 3, Punkte 0, noch 2 Minuten"},
      {"fr", "quatre points roses, groupe de 2, 4 points", "plus 4, score 1004. Niveau 3, plus 5000",
       "il reste 1 minute 5 secondes", "Niveau 3, score 0, il reste 2 minutes"},
      {"es", "cuatro puntos rosados, grupo de 2, 4 puntos", "más 4, puntos 1004. Nivel 3, más 5000",
       "tiempo restante: 1 minuto y 5 segundos", "Nivel 3, puntos 0, tiempo restante: 2 minutos"},
      {"pl", "cztery różowe kropki, grupa: 2, punkty: 4", "plus 4, wynik 1004. Poziom 3, plus 5000",
       "pozostały czas: 1 minuta 5 sekund", "Poziom 3, wynik 0, pozostały czas: 2 minuty"},
      {"pt_BR", "quatro pontos cor-de-rosa, grupo de 2, 4 pontos", "mais 4, pontos 1004. Nível 3, mais 5000",
       "tempo restante: 1 minuto e 5 segundos", "Nível 3, pontos 0, tempo restante: 2 minutos"},
      {"ja", "ピンクの四つの点、2 個のグループ、4 点", "プラス 4、スコア 1004。レベル 3、プラス 5000",
       "残り 1 分 5 秒", "レベル 3、スコア 0、残り 2 分"},
  };
  for (const auto& row : rows) {
    InLanguage language(row.language);
    // ASSERT returns from the whole test, and the InLanguage destructor still brings English back
    // first.
    ASSERT_EQ(brixel::resources::translation_language(), row.language) << "no catalogue in " << LocaleDir;
    EXPECT_EQ(CellPhrase(Apples, 'f', 2), row.cell) << row.language;
    EXPECT_EQ(AfterPressPhrase(4, 1004, 3, false, 0), row.afterPress) << row.language;
    EXPECT_EQ(TimeLeftPhrase(65), row.timeLeft) << row.language;
    EXPECT_EQ(StatusPhrase(3, 0, 120), row.status) << row.language;
    // A player tells the tiles apart by their names alone.
    for (TileSet set : {Spheres, Apples, Original}) {
      std::set<std::string> names;
      for (char code = 'a'; code <= 'f'; ++code) {
        // Six codes go in, so a repeated name leaves the set with fewer than six.
        names.insert(TileName(set, code));
      }
      EXPECT_EQ(names.size(), 6u) << row.language << ", set " << set;
    }
  }
}

// One of each form: 1 takes the first, 2 to 4 the second, and 5, 12 and 21 the third. 143 s is 2
// minutes 23 seconds, and each part picks its own form.
TEST(SpokenWords, PolishCountsTakeTheirThreeForms) {
  const struct {
    int seconds;
    const char* said;
  } rows[] = {
      {60, "pozostały czas: 1 minuta"},
      {120, "pozostały czas: 2 minuty"},
      {300, "pozostały czas: 5 minut"},
      {1, "pozostały czas: 1 sekunda"},
      {4, "pozostały czas: 4 sekundy"},
      {12, "pozostały czas: 12 sekund"},
      {21, "pozostały czas: 21 sekund"},
      {143, "pozostały czas: 2 minuty 23 sekundy"},
      {0, "Czas minął"},
  };
  // One language object covers the whole loop, so every row is read from the Polish catalogue.
  InLanguage polish("pl");
  for (const auto& row : rows) {
    EXPECT_EQ(TimeLeftPhrase(row.seconds), row.said) << row.seconds << " s";
  }
}

}  // namespace
