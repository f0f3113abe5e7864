// The end-to-end tests' common fixture: the skips, the desktop and the game's start.
#include "DesktopTest.h"

#include <filesystem>

namespace e2e {

void DesktopTest::SetUp() {
  skipWithoutTools({"Xvfb", "xdotool", "import"}, "the end-to-end tests need Xvfb, xdotool and ImageMagick");
  // GTEST_SKIP in a helper only leaves the helper, so SetUp must check for the skip itself.
  if (IsSkipped()) {
    return;
  }
  if (!std::filesystem::exists(Game::runDirectory() / "brixel")) {
    GTEST_SKIP() << "no game in " << Game::runDirectory();
  }
  startDesktop();
}

void DesktopTest::skipWithoutTools(std::initializer_list<const char*> tools, const std::string& needs) {
  for (const char* tool : tools) {
    if (!haveProgram(tool)) {
      // Skips at the first missing tool, so only that one is named.
      GTEST_SKIP() << tool << " is not installed; " << needs;
    }
  }
}

void DesktopTest::startDesktop() {
  // An empty screen_ takes Desktop's default screen size.
  desktop_ = screen_.empty() ? std::make_unique<Desktop>() : std::make_unique<Desktop>(screen_);
  // A failure rather than a skip: Xvfb was found on the PATH, so a server that will not start is a
  // fault.
  ASSERT_TRUE(desktop_->ok()) << "Xvfb would not start";
}

std::unique_ptr<Game> DesktopTest::start(const std::set<std::string>& omit) {
  auto game = std::make_unique<Game>(*desktop_, omit);
  // EXPECT rather than ASSERT: the game is still returned without a window, so the caller decides.
  EXPECT_FALSE(game->window().empty()) << "no window titled Brixel; the game said:\n" << game->output();
  return game;
}

}  // namespace e2e
