// The game's notice in words: every kind of line the model hands over, with its numbers, as the player reads
// it in English and in two of the game's catalogues, one in a Latin and one in a CJK script.
#include "presentation/Texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/resources/translation.h"

namespace {

struct NoticeWords {
  NoticeLine line;
  const char* english;
  const char* german;
  const char* japanese;
};

const NoticeWords EveryKind[] = {
    {{}, "", "", ""},
    {{NoticeKind::LevelCleared, 4}, "Level 4 +5000", "Stufe 4 +5000", "レベル 4 +5000"},
    {{NoticeKind::NewBoard}, "New board", "Neues Feld", "新しい盤面"},
    {{NoticeKind::GameOver}, "Game over", "Spiel vorbei", "ゲームオーバー"},
    {{NoticeKind::GameOverUnranked},
     "Game over (Undo used: not ranked)",
     "Spiel vorbei (Rückgängig benutzt: keine Wertung)",
     "ゲームオーバー (元に戻すを使用: ランク外)"},
    {{NoticeKind::ClickToStart}, "Click to start", "Zum Starten klicken", "クリックで開始"},
    {{NoticeKind::Paused},
     "Paused: click to resume",
     "Pause: zum Weiterspielen klicken",
     "一時停止中: クリックで再開"},
    {{NoticeKind::SpeedLevelAndTime, 3, 10}, "Level 3, 10 min", "Stufe 3, 10 Min.", "レベル 3、10 分"},
    {{NoticeKind::LevelReached, 12}, "Level 12", "Stufe 12", "レベル 12"},
    {{NoticeKind::Bonus, 5000}, "+5000", "+5000", "+5000"},
    {{NoticeKind::FinalScore, 1004}, "Score: 1004", "Punkte: 1004", "スコア: 1004"},
    {{NoticeKind::Unranked},
     "Undo was used: not ranked",
     "Rückgängig wurde benutzt: keine Wertung",
     "元に戻すを使用: ランク外"},
    {{NoticeKind::NewGameHint},
     "Press F2 or click for a new game",
     "F2 drücken oder klicken: neues Spiel",
     "F2 キーかクリックで新しいゲーム"},
    {{NoticeKind::GroupWorth, 12, 144}, "12 tiles: 144", "12 Steine: 144", "12 個: 144 点"},
};

class NoticeTextTest : public testing::Test {
 protected:
  // The catalogues the build compiled into the run folder, chosen as a player's LANGUAGE chooses them.
  static void Speak(const char* language) {
    setenv("LANGUAGE", language, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    brixel::resources::start_translations("brixel", LocaleDir());
  }
  static std::string LocaleDir() { return std::string(BRIXEL_RUN_DIR) + "/share/locale"; }

  // Back to the script's own English for the other tests of the run.
  void TearDown() override {
    unsetenv("LANGUAGE");
    brixel::resources::start_translations("none", LocaleDir());
  }
};

TEST_F(NoticeTextTest, EveryKindIsWordedWithItsNumbersInThePlayersLanguage) {
  struct Language {
    const char* code;
    const char* NoticeWords::*words;
  };
  const Language languages[] = {
      {"en", &NoticeWords::english}, {"de", &NoticeWords::german}, {"ja", &NoticeWords::japanese}};
  for (const Language& language : languages) {
    Speak(language.code);
    if (std::string(language.code) != "en") {
      ASSERT_EQ(brixel::resources::translation_language(), language.code)
          << "no catalogue for " << language.code << " in " << LocaleDir();
    }
    for (const NoticeWords& row : EveryKind) {
      EXPECT_EQ(NoticeText(row.line), row.*language.words)
          << language.code << ", kind " << static_cast<int>(row.line.kind);
    }
  }
}

}  // namespace
