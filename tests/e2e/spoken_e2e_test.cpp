// Spoken play against a real, private speech-dispatcher (espeak-ng into a recorded PulseAudio null sink): the
// real game under Xvfb connects only once speech is on, speaks its menu, a removal (heard at once), the
// end of the game and the name dialog, and plays on when the service dies, saying so once; in German, it says
// German words and asks the service for a German voice; the desktop's screen-reader setting turns speech on
// by itself.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "DesktopTest.h"
#include "Process.h"
#include "Screen.h"
#include "SpeechServer.h"
#include "model/Board.h"
#include "platform/resources/translation.h"
#include "shell/SpokenWords.h"

namespace e2e {
namespace {

constexpr int kHeard = 300;  // a sample louder than this is speech, not the null sink's silence
constexpr const char* SpokenPlayKeys = "alt+o k";
constexpr int MostPresses = 250;

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string speechAddress(const SpeechServer& server) {
  for (const std::string& setting : server.environment()) {
    if (setting.starts_with("SPEECHD_ADDRESS=")) {
      return setting;
    }
  }
  return "";
}

// Waits until the service was handed a phrase that holds `words`; the phrase, or empty.
std::string waitForPhrase(const SpeechServer& server, const std::string& words, int ms = 5000) {
  for (int waited = 0; waited <= ms; waited += 50) {
    for (const std::string& phrase : server.phrases()) {
      if (phrase.find(words) != std::string::npos) {
        return phrase;
      }
    }
    pause(50);
  }
  return "";
}

// Waits until the sink has been quiet for a fifth of a second (what was being said has ended).
bool waitForQuiet(SpeechServer& server, int ms = 20000) {
  for (int waited = 0; waited < ms; waited += 200) {
    if (server.sound().loudestOver(200) <= kHeard) {
      return true;
    }
  }
  return false;
}

int linesSaying(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

class SpokenPlayTest : public DesktopTest {};

// The keys that show the keyboard cursor and take it to the bottom-left cell from wherever it is.
std::string keysToBottomLeft() {
  std::string keys = "Right";
  for (int i = 0; i < Columns; ++i) {
    keys += " Left";
  }
  for (int i = 0; i < Rows; ++i) {
    keys += " Down";
  }
  return keys;
}

TEST_F(SpokenPlayTest, OnItSpeaksThePlayToTheEndAndOutlivesTheService) {
  SpeechServer server;
  if (!server.ok()) {
    GTEST_SKIP() << "no private speech service: " << server.why();
  }
  Game game(*desktop_, {}, {}, {speechAddress(server)});
  Image shot;
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, sphereTiles())); }, shot, 10000));
  pause(500);
  EXPECT_EQ(server.connectionsOf("brixel"), 0) << "the game reached the speech service with speech off";

  game.keys(SpokenPlayKeys);
  EXPECT_NE(waitForPhrase(server, "Brixel, spoken play."), "") << "no welcome once Spoken Play was chosen";
  EXPECT_EQ(server.connectionsOf("brixel"), 1);
  game.keys("alt+o");
  EXPECT_NE(waitForPhrase(server, "Start Normal Game"), "") << "the menu's lit item was not said";
  game.keys("Escape Escape");
  ASSERT_TRUE(waitForQuiet(server)) << "the service never fell quiet";

  // A removal: heard at once after the click, its points and the score said.
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, sphereTiles())); }, shot));
  loadIntoModel(Game::readBoard(shot, sphereTiles()));
  int row = 0, column = 0;
  ASSERT_TRUE(firstGroup(row, column));
  const int removed = RemoveGroupAt(row, column);
  int score = removed * removed;
  server.sound().startRecording();
  ASSERT_TRUE(server.sound().waitUntilRecording()) << "the recorder never started";
  auto [x, y] = cellCentre(row, column);
  game.clickClient(x - 8, y);
  // Timed on the recording from where it stood once the click was sent, so that a busy machine's late
  // wake-ups of this test or of the recorder add nothing to the game's time.
  const std::size_t clicked = server.sound().recordedFrames();
  pause(1500);
  const double heard = SoundServer::heardAfterMs(server.sound().stopRecording(), clicked, kHeard);
  EXPECT_GE(heard, 0) << "nothing heard after the click";
  // 300 ms is the goal, held by the speaker's own test (best of three tries) and measured by speech_bench;
  // here, in a whole game on a machine that may be busy with other tests, a late voice is told, not failed.
  if (heard > 300) {
    std::printf("the removal was heard %.0f ms after the click (goal 300 ms)\n", heard);
  }
  EXPECT_LT(heard, 1500) << "the first sound came " << heard << " ms after the click";
  const std::string expected = "plus " + std::to_string(score) + ", score " + std::to_string(score);
  EXPECT_NE(waitForPhrase(server, expected), "") << "not said: " << expected;

  // On to the end by the first group each time; the end and the name dialog are said.
  Image after;
  ASSERT_TRUE(game.waitForChange(shot, after));
  shot = after;
  for (int presses = 1;; ++presses) {
    ASSERT_LT(presses, MostPresses) << "the game did not end";
    ASSERT_TRUE(waitForScreen(
        game, [&](const Image& s) { return Game::readBoard(s, sphereTiles()) == boardFromModel(); }, shot))
        << "press " << presses;
    if (!firstGroup(row, column)) {
      break;
    }
    RemoveGroupAt(row, column);
    std::tie(x, y) = cellCentre(row, column);
    game.clickClient(x + (presses % 2 == 0 ? -8 : 8), y);
    if (Board[0][0] == '0' || CountRemovableCells() == 0) {
      break;  // cleared (the next deal is not the model's) or stuck: the phrase says which
    }
  }
  EXPECT_NE(waitForPhrase(server, "Game over, final score", 10000) + waitForPhrase(server, "Level 2", 10), "")
      << "neither the end nor a cleared board was said; said: " << testing::PrintToString(server.phrases());
  if (const std::string over = waitForPhrase(server, "Game over", 10); over != "") {
    const std::string finalScore = over.substr(over.find("final score ") + 12);
    const std::string named = waitForPhrase(server, "New High Score");
    EXPECT_NE(named, "") << "the name dialog was not said as it opened";
    EXPECT_EQ(linesSaying(named, "Name:"), 1) << "the name box's label said other than once: " << named;
    game.keys("Return");
    EXPECT_NE(waitForPhrase(server, "Highscores"), "") << "the table was not said as it opened";
    server.forget();
    game.keys("Down Down");  // the headings, then the first row as drawn
    std::string firstRow;
    for (int waited = 0; waited < 5000 && firstRow.empty(); waited += 50) {
      for (const std::string& phrase : server.phrases()) {
        firstRow = phrase.starts_with("1, ") ? phrase : firstRow;
      }
      pause(50);
    }
    EXPECT_NE(firstRow.find(", " + finalScore.substr(0, finalScore.find_first_not_of("0123456789")) + ", "),
              std::string::npos)
        << "the table's first row, with the game's score, was not read by Down: "
        << testing::PrintToString(server.phrases());
    game.keys("Return");  // the table
  }
  pause(500);

  // A new game's keyboard cursor, taken to the bottom-left by keys: each move says the cell it lands on, and
  // C says where the cursor is.
  game.keys("F2");
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, sphereTiles())); }, shot));
  loadIntoModel(Game::readBoard(shot, sphereTiles()));
  game.keys(keysToBottomLeft() + " c");
  EXPECT_NE(waitForPhrase(server, "row 1, column 1"), "") << "C did not say where the cursor is";
  server.forget();
  game.keys("Right");
  const std::string nextCell = CellPhrase(Spheres, Board[0][1], GroupSizeAt(0, 1));
  EXPECT_NE(waitForPhrase(server, nextCell), "") << "the cursor's new cell was not said: " << nextCell;
  game.keys("c");
  EXPECT_NE(waitForPhrase(server, "row 1, column 2"), "")
      << "C did not say the cursor's new place; said: " << testing::PrintToString(server.phrases());

  // The service dies; a new game goes on, presses remove groups, and the game says so once.
  server.kill();
  game.keys("F2");
  pause(1000);
  for (int presses = 0; presses < 4; ++presses) {
    shot = game.shot();
    loadIntoModel(Game::readBoard(shot, sphereTiles()));
    if (!firstGroup(row, column)) {
      break;
    }
    std::tie(x, y) = cellCentre(row, column);
    game.clickClient(x + (presses % 2 == 0 ? -8 : 8), y);
    ASSERT_TRUE(game.waitForChange(shot, after)) << "the game stopped answering without its speech service";
  }
  // A service that died can leave its socket open (held by its output module): the game's speaker then
  // notices when an answer is overdue (2 s).
  for (int waited = 0; waited < 6000 && linesSaying(game.output(), "speech:") == 0; waited += 100) {
    pause(100);
  }
  EXPECT_EQ(linesSaying(game.output(), "speech:"), 1) << game.output();
  game.keys("alt+o x");
  EXPECT_EQ(game.process().waitFor(std::chrono::seconds(10)), 0) << game.output();
}

TEST_F(SpokenPlayTest, InGermanItSpeaksGermanWordsWithAGermanVoice) {
  SpeechServer server;
  if (!server.ok()) {
    GTEST_SKIP() << "no private speech service: " << server.why();
  }
  // The run folder's catalogues go with the game's copy of it, where the game looks for them.
  const auto withCatalogues = [](const std::filesystem::path& folder) {
    std::filesystem::copy(Game::runDirectory() / "share", folder / "share",
                          std::filesystem::copy_options::recursive);
  };
  Game game(*desktop_, {}, withCatalogues,
            {speechAddress(server), "LANGUAGE=de", "LANG=", "LC_ALL=", "LC_MESSAGES="});
  Image shot;
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, sphereTiles())); }, shot, 10000));
  loadIntoModel(Game::readBoard(shot, sphereTiles()));

  // This process's words in German too, to know what the game should say.
  setenv("LANGUAGE", "de", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  brixel::resources::start_translations("brixel", std::string(BRIXEL_RUN_DIR) + "/share/locale");
  ASSERT_EQ(brixel::resources::translation_language(), "de");
  const std::string welcome = WelcomePhrase();
  const std::string place = PlacePhrase(0, 0);
  const std::string cell = CellPhrase(Spheres, Board[0][1], GroupSizeAt(0, 1));
  brixel::resources::start_translations("none", std::string(BRIXEL_RUN_DIR) + "/share/locale");
  ASSERT_NE(welcome, "") << "no German welcome";

  game.keys("alt+o a");  // Options > Sprachausgabe
  EXPECT_NE(waitForPhrase(server, welcome), "")
      << "not said: " << welcome << "; said: " << testing::PrintToString(server.phrases());
  EXPECT_EQ(server.languages(), std::vector<std::string>{"de"}) << "the voice was not asked for in German";
  ASSERT_TRUE(waitForQuiet(server)) << "the service never fell quiet";

  game.keys(keysToBottomLeft() + " c");
  EXPECT_NE(waitForPhrase(server, place), "") << "not said: " << place;
  server.forget();
  game.keys("Right");
  EXPECT_NE(waitForPhrase(server, cell), "")
      << "not said: " << cell << "; said: " << testing::PrintToString(server.phrases());
  game.keys("alt+o b");  // Options > Beenden
  EXPECT_EQ(game.process().waitFor(std::chrono::seconds(10)), 0) << game.output();
}

// The desktop's screen-reader setting in a settings store of the test's own: GSettings' keyfile backend in a
// private configuration folder, so no real desktop's settings are read or touched.
class DesktopSettings {
 public:
  // `screenReader` is the setting's value as the keyfile holds it ("true", "false"), or empty for no setting.
  explicit DesktopSettings(const std::string& screenReader) {
    char pattern[] = "/tmp/brixel-gsettings-XXXXXX";
    folder_ = mkdtemp(pattern);
    if (!screenReader.empty()) {
      std::filesystem::create_directories(folder_ / "glib-2.0" / "settings");
      std::ofstream(folder_ / "glib-2.0" / "settings" / "keyfile")
          << "[org/gnome/desktop/a11y/applications]\nscreen-reader-enabled=" << screenReader << "\n";
    }
  }
  ~DesktopSettings() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::vector<std::string> environment() const {
    return {"GSETTINGS_BACKEND=keyfile", "XDG_CONFIG_HOME=" + folder_.string()};
  }
  // What gsettings answers for the setting in this store ("true", "false"), empty when it cannot say.
  std::string screenReader() const {
    int status = 1;
    std::string answer =
        e2e::runCapture({"gsettings", "get", "org.gnome.desktop.a11y.applications", "screen-reader-enabled"},
                        environment(), &status);
    answer.erase(answer.find_last_not_of("\n ") + 1);
    return status == 0 ? answer : "";
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(SpokenPlayTest, TheDesktopsScreenReaderSettingTurnsSpeechOnByItself) {
  skipWithoutTools({"gsettings"}, "to read the desktop's screen-reader setting (libglib2.0-bin)");
  if (DesktopSettings("true").screenReader() != "true") {
    GTEST_SKIP() << "gsettings does not know org.gnome.desktop.a11y.applications screen-reader-enabled "
                    "(gsettings-desktop-schemas)";
  }
  SpeechServer server;
  if (!server.ok()) {
    GTEST_SKIP() << "no private speech service: " << server.why();
  }
  const struct Case {
    const char* what;
    const char* setting;  // as the keyfile holds it; empty: no setting at all
    bool speaks;
  } cases[] = {
      {"the screen reader on", "true", true},
      {"the screen reader off", "false", false},
      {"no setting", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.forget();
    const DesktopSettings settings(c.setting);
    std::vector<std::string> environment = settings.environment();
    environment.push_back(speechAddress(server));
    Game game(*desktop_, {}, {}, environment);
    Image shot;
    ASSERT_TRUE(waitForScreen(
        game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, sphereTiles())); }, shot, 10000));
    if (c.speaks) {
      EXPECT_NE(waitForPhrase(server, "Brixel, spoken play."), "") << "no welcome with the screen reader on";
      EXPECT_EQ(server.connectionsOf("brixel"), 1);
    } else {
      pause(2000);  // the desktop's answer comes on a thread of its own
      EXPECT_EQ(server.connectionsOf("brixel"), 0) << "the game reached the speech service with speech off";
      EXPECT_TRUE(server.phrases().empty()) << testing::PrintToString(server.phrases());
    }
    game.keys("alt+o x");
    EXPECT_EQ(game.process().waitFor(std::chrono::seconds(10)), 0) << game.output();
  }
}

}  // namespace
}  // namespace e2e
