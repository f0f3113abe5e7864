// The installed game (cmake --install, and the Debian package's layout) started from / as a desktop would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "DesktopTest.h"
#include "Game.h"
#include "Screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Where the install test put its trees: prefix/ (cmake --install) and deb/root/ (the package, unpacked).
fs::path installTestFolder() {
  const char* dir = std::getenv("BRIXEL_INSTALL_TEST_DIR");
  return dir != nullptr ? dir : "";
}

struct Layout {
  const char* name;
  const char* root;        // below the install-test folder
  const char* executable;  // below the root
  const char* share;       // the root's share folder
  const char* data;        // the game's data folder, below the root
};

std::ostream& operator<<(std::ostream& out, const Layout& layout) {
  return out << layout.name;
}

const Layout kLayouts[] = {
    {"CMakeInstall", "prefix", "bin/brixel", "share", "share/brixel"},
    {"DebianPackage", "deb/root", "usr/games/brixel", "usr/share", "usr/share/games/brixel"},
};

int tilesOnBoard(const SeenBoard& board) {
  int tiles = 0;
  for (const auto& row : board) {
    for (char code : row) {
      tiles += code >= 'a' && code <= 'f' ? 1 : 0;
    }
  }
  return tiles;
}

// A value of the window's property as xprop prints it, after the "="; with format "32c" a list of numbers.
std::string windowProperty(const Desktop& desktop, const std::string& window, const std::string& name,
                           const std::string& format = "") {
  std::vector<std::string> argv = {"xprop", "-id", window, "-notype"};
  if (!format.empty()) {
    argv.insert(argv.end(), {"-f", name, format});
  }
  argv.push_back(name);
  int status = 0;
  const std::string text = runCapture(argv, desktop.environment(), &status);
  const auto equals = text.find('=');
  return status == 0 && equals != std::string::npos ? text.substr(equals + 1) : "";
}

std::string desktopEntryValue(const fs::path& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) == 0) {
      return line.substr(key.size() + 1);
    }
  }
  return "";
}

// The icon file's pixels as 0xAARRGGBB, as _NET_WM_ICON holds them; ImageMagick decodes the PNG.
std::vector<std::uint32_t> iconPixels(const fs::path& png) {
  const std::string rgba = runCapture({"convert", png.string(), "-depth", "8", "rgba:-"}, {});
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const auto byte = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(rgba[k]));
    };
    pixels.push_back(byte(i + 3) << 24 | byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2));
  }
  return pixels;
}

// Needs xprop and convert besides, and an installed game rather than the run folder's.
class InstalledGame : public DesktopTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override {
    skipWithoutTools({"Xvfb", "xdotool", "import", "xprop", "convert"},
                     "this test needs Xvfb, xdotool, xprop and ImageMagick");
    if (IsSkipped()) {
      return;
    }
    root_ = installTestFolder() / GetParam().root;
    if (installTestFolder().empty() || !fs::exists(root_ / GetParam().executable)) {
      GTEST_SKIP() << "nothing installed in " << root_ << " (the install and package tests put it there)";
    }
    startDesktop();
  }

  fs::path root_;
};

TEST_P(InstalledGame, PlaysFromTheRootFolderAndShowsItsIconAndClass) {
  // Started from / with no hint where its files are, as a desktop's launcher starts it, and through a link
  // elsewhere (as ~/bin/brixel might be): the real executable's folder is what counts.
  char pattern[] = "/tmp/brixel-link-XXXXXX";
  const fs::path links = mkdtemp(pattern);
  fs::create_symlink(root_ / GetParam().executable, links / "brixel");
  Game game(*desktop_, Launch(links / "brixel", "/"), {"BRIXEL_DATA_DIR="});
  fs::remove_all(links);
  ASSERT_FALSE(game.window().empty()) << "no window; the game said:\n" << game.output();
  const Image shot = dealtShot(game);
  SeenBoard board = game.readBoard(shot, sphereTiles());
  ASSERT_TRUE(isFullBoard(board)) << "no full board; the game said:\n" << game.output();

  // A press on a tile with a neighbour of its colour removes its group.
  int row = 0, column = 0;
  while (board[row][column] != board[row][column + 1] && board[row][column] != board[row + 1][column]) {
    if (++column == Columns - 1) {
      column = 0;
      ASSERT_LT(++row, Rows - 1) << "a first board without a move";
    }
  }
  game.clickClient(column * 48 + 24, (Rows - 1 - row) * 48 + 24);
  Image after;
  ASSERT_TRUE(game.waitForChange(shot, after));
  EXPECT_LE(tilesOnBoard(game.readBoard(after, sphereTiles())), Rows * Columns - 2);

  // Docks group the window under its launcher by WM_CLASS, and show the icon it carries.
  const fs::path share = root_ / GetParam().share;
  fs::path launcher;
  for (const auto& entry : fs::directory_iterator(share / "applications")) {
    launcher = entry.path();
  }
  const std::string appId = launcher.stem().string();
  EXPECT_EQ(desktopEntryValue(launcher, "StartupWMClass"), appId);
  EXPECT_EQ(windowProperty(*desktop_, game.window(), "WM_CLASS"), " \"" + appId + "\", \"" + appId + "\"\n");

  std::istringstream icon(windowProperty(*desktop_, game.window(), "_NET_WM_ICON", "32c"));
  std::vector<std::uint32_t> words;
  for (std::string word; std::getline(icon, word, ',');) {
    words.push_back(static_cast<std::uint32_t>(std::stoul(word)));
  }
  ASSERT_GE(words.size(), 2u) << "the window carries no icon";
  const std::uint32_t side = words[0];
  ASSERT_EQ(words.size(), 2 + side * side);
  const fs::path png = share / "icons/hicolor" / (std::to_string(side) + "x" + std::to_string(side)) /
                       "apps" / (appId + ".png");
  ASSERT_TRUE(fs::exists(png)) << "no installed icon of the window icon's size, " << side;
  EXPECT_EQ(std::vector<std::uint32_t>(words.begin() + 2, words.end()), iconPixels(png))
      << "the window's icon is not the installed artwork";
}

TEST_P(InstalledGame, WithoutItsDataFolderNamesTheFoldersTriedAndEndsWithOne) {
  // The executable alone, away from its data: the usual message box, then status 1.
  char pattern[] = "/tmp/brixel-alone-XXXXXX";
  const fs::path alone = mkdtemp(pattern);
  fs::create_directories(alone / "bin");
  fs::copy_file(root_ / GetParam().executable, alone / "bin/brixel");
  {
    Game game(*desktop_, Launch(alone / "bin/brixel", "/"), {"BRIXEL_DATA_DIR="});
    ASSERT_FALSE(game.window().empty()) << "no window; the game said:\n" << game.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(game.process().running()) << "the game must wait for the player to read the message";
    game.keys("Return");
    EXPECT_EQ(game.process().waitFor(std::chrono::seconds(10)), 1);
    const std::string line = (alone / "bin").string() + ", " + (alone / "share/brixel").string() + ", " +
                             (alone / "share/games/brixel").string();
    EXPECT_NE(game.output().find(line), std::string::npos) << game.output();
  }
  {
    // BRIXEL_DATA_DIR points it at the installed data, and it plays.
    const std::string data = (root_ / GetParam().data).string();
    Game game(*desktop_, Launch(alone / "bin/brixel", "/"), {"BRIXEL_DATA_DIR=" + data});
    ASSERT_FALSE(game.window().empty()) << "no window; the game said:\n" << game.output();
    EXPECT_TRUE(isFullBoard(game.readBoard(dealtShot(game), sphereTiles()))) << game.output();
  }
  std::error_code ignored;
  fs::remove_all(alone, ignored);
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledGame, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
