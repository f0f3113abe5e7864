// The real game under Xvfb in the player's language: with LANGUAGE=de and LANGUAGE=ja the menu bar and the
// About box on the screen differ from the English run's (and from each other), and nothing is said on
// standard error; a CJK name typed into the name dialog is drawn, two different characters in different
// pixels (a face without them would draw the same box for both).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTest.h"
#include "Process.h"
#include "Screen.h"

namespace e2e {
namespace {

// Through the Options pop-up, whose mnemonic every language keeps: the About menu's letter differs.
constexpr const char* AboutKeys = "alt+o Right Return";

// The run folder's catalogues go with the game's copy of it, where the game looks for them.
void withCatalogues(const std::filesystem::path& folder) {
  std::filesystem::copy(Game::runDirectory() / "share", folder / "share",
                        std::filesystem::copy_options::recursive);
}

struct Seen {
  Image bar;
  Image about;
};

class LanguageTest : public DesktopTest {
 protected:
  Seen look(const std::string& language) {
    Game game(*desktop_, {}, withCatalogues, {"LANGUAGE=" + language, "LANG=", "LC_ALL=", "LC_MESSAGES="});
    EXPECT_FALSE(game.window().empty()) << game.output();
    Seen seen;
    const Image start = dealtShot(game);
    seen.bar = start.crop(0, 0, start.width, MenuStripHeight);
    game.keys(AboutKeys);
    Image about;
    EXPECT_TRUE(game.waitForChange(start, about)) << language << ": the About box did not open";
    // The box is centred; its middle third holds the caption, the text and the button.
    seen.about =
        about.crop(about.width / 4, MenuStripHeight, about.width / 2, about.height - MenuStripHeight);
    game.keys("Escape");
    EXPECT_EQ(game.output().find("brixel:"), std::string::npos) << language << " said:\n" << game.output();
    return seen;
  }
};

TEST_F(LanguageTest, GermanAndJapaneseMenusAndAboutBoxDifferFromEnglish) {
  const Seen english = look("en");
  const Seen german = look("de");
  const Seen japanese = look("ja");
  ASSERT_FALSE(english.bar.empty());
  EXPECT_NE(german.bar, english.bar);
  EXPECT_NE(japanese.bar, english.bar);
  EXPECT_NE(japanese.bar, german.bar);
  EXPECT_NE(german.about, english.about);
  EXPECT_NE(japanese.about, english.about);
  // The same language twice looks the same: the differences are the language's, not the moment's.
  EXPECT_EQ(look("de").bar, german.bar);
}

TEST_F(LanguageTest, ACjkNameTypedIntoTheNameDialogIsDrawn) {
#ifndef BRIXEL_DIALOG_WINDOW
  GTEST_SKIP() << "the benchmarks' dialog_window is not built (BRIXEL_BUILD_BENCH off)";
#else
  const std::string output = (std::filesystem::temp_directory_path() / "brixel-cjk-name.txt").string();
  SpawnOptions options;
  options.argv = {BRIXEL_DIALOG_WINDOW, "--idle", "107"};
  options.extraEnvironment = desktop_->environment();
  options.outputFile = output;
  Process window(options);
  const std::string id = desktop_->waitForWindow("dialog window");
  ASSERT_FALSE(id.empty()) << "the dialog window did not open";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto edit_area = [&] {
    const Image shot = desktop_->screenshot(id);
    // The name dialog is centred on the window's client area; its edit box lies across its middle.
    return shot.crop(shot.width / 2 - 140, MenuStripHeight + 645 / 2 - 30, 280, 40);
  };
  // The first character beyond the dialog's face opens the fallback face, which takes a while on a loaded
  // machine: each shot is awaited until it differs from what came before, or 10 s have passed.
  const auto edit_area_unlike = [&](const std::vector<Image>& before) {
    Image now = edit_area();
    for (int waited = 0; std::find(before.begin(), before.end(), now) != before.end() && waited < 10000;
         waited += 100) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      now = edit_area();
    }
    return now;
  };
  const Image empty = edit_area();
  desktop_->type(id, "\u65E5");
  const Image sun = edit_area_unlike({empty});
  desktop_->keys(id, "BackSpace");
  desktop_->type(id, "\u672C");
  const Image book = edit_area_unlike({empty, sun});
  EXPECT_NE(sun, empty) << "typing changed nothing on the screen";
  EXPECT_NE(sun, book) << "two different characters were drawn alike (boxes?)";
  desktop_->keys(id, "Return");
  EXPECT_TRUE(window.waitFor(std::chrono::seconds(5)).has_value());
  std::ifstream in(output);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("name \"\u672C\""), std::string::npos) << said;
  std::filesystem::remove(output);
#endif
}

}  // namespace
}  // namespace e2e
