// The Windows build (build/windows/brixel.exe, from scripts/windows-build.sh) played under Wine on Xvfb: the
// same presses and checks as the Linux game's, About, Sound Off kept in the roaming AppData, Exit by the menu
// with status 0, its music recorded through ALSA into a file, its first frame against the Linux build's from
// the same deal, and the game's texts filled by the Windows build's code as Linux fills them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "DesktopTest.h"
#include "Screen.h"
#include "model/Board.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

fs::path windowsBuild() {
  const char* chosen = std::getenv("BRIXEL_WINDOWS_BUILD_DIR");
  return chosen != nullptr ? fs::path(chosen) : fs::path(BRIXEL_WINDOWS_BUILD_DIR);
}

// The level and score lines, the only text of the game's own drawing: Wine draws it with its fonts.
constexpr int TextX = 230, TextWidth = 160, TextHeight = 40;
constexpr int NoticeX = 470;  // the notices and the group's worth, right of the sound icon
Image textArea(const Image& shot) {
  return Game::clientArea(shot, TextX, ButtonRowTop48, TextWidth, TextHeight);
}

// Where the client area starts in a shot of the game's window: Wine's menu bar has the height of its theme
// (19 px by default), ours 20, and a window without a window manager may carry Wine's own border.
struct ClientOrigin {
  int left = 0;
  int top = MenuStripHeight;
};

// The shot in the layout the Linux helpers read (client area at x 0, y MenuStripHeight).
Image inLinuxLayout(const Image& shot, ClientOrigin origin) {
  const Image client = shot.crop(origin.left, origin.top, shot.width - 2 * origin.left,
                                 shot.height - origin.top - origin.left);
  Image image{client.width, client.height + MenuStripHeight, {}};
  image.pixels.assign(static_cast<std::size_t>(image.width) * MenuStripHeight, 0);
  image.pixels.insert(image.pixels.end(), client.pixels.begin(), client.pixels.end());
  return image;
}

// The client area's origin in a shot of the game with a full level-one board; nothing when there is none.
// The board's top-left cell is at the client area's origin: the place where one of the first tiles shows is
// the origin, and the whole board must then read.
std::optional<ClientOrigin> findClientOrigin(const Image& shot) {
  static const TilePictures tiles = sphereTiles();
  for (int left = 0; left <= 6; ++left) {
    for (int top = left; top <= 40 && top + tiles.cell <= shot.height; ++top) {
      const Image corner = shot.crop(left, top, tiles.cell, tiles.cell);
      for (const char code : {'a', 'b', 'c'}) {
        if (corner == tiles.byCode.at(code) &&
            isFullBoard(Game::readBoard(inLinuxLayout(shot, {left, top}), tiles))) {
          return ClientOrigin{left, top};
        }
      }
    }
  }
  return std::nullopt;
}

// A Wine prefix for the whole suite (its first start takes a while), in a folder removed afterwards.
class WindowsGameTest : public DesktopTest {
 protected:
  static void SetUpTestSuite() {
    if (!haveProgram("wine") || !haveProgram("wineboot") || !fs::exists(windowsBuild() / "brixel.exe")) {
      return;
    }
    char pattern[] = "/tmp/brixel-wine-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      suiteFolder_ = pattern;
    }
  }

  static void TearDownTestSuite() {
    if (!suiteFolder_.empty()) {
      runCapture({"wineserver", "-k"}, {"WINEPREFIX=" + (suiteFolder_ / "prefix").string()});
      std::error_code ignored;
      fs::remove_all(suiteFolder_, ignored);
      suiteFolder_.clear();
    }
  }

  void SetUp() override {
    skipWithoutTools({"wine", "wineboot"},
                     "the Windows build is played under Wine (scripts/windows-build.sh)");
    if (IsSkipped()) {
      return;
    }
    if (!fs::exists(windowsBuild() / "brixel.exe")) {
      GTEST_SKIP() << "no Windows build in " << windowsBuild() << "; scripts/windows-build.sh makes it";
    }
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
      return;
    }
    ASSERT_FALSE(suiteFolder_.empty()) << "no folder for the Wine prefix";
    // The music goes to a file: ALSA's default device, in the desktop's home folder, is a file plugin.
    for (const std::string& setting : desktop_->environment()) {
      if (setting.starts_with("HOME=")) {
        home_ = setting.substr(5);
      }
    }
    music_ = suiteFolder_ / ("music-" + std::to_string(++runs_) + ".raw");
    std::ofstream(fs::path(home_) / ".asoundrc")
        << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << music_.string()
        << "\"\n  format \"raw\"\n}\n";
    if (!fs::exists(prefix() / "system.reg")) {
      const auto started = Clock::now();
      int status = 0;
      runCapture({"wineboot", "--init"}, wineEnvironment(), &status);
      runCapture({"wineserver", "-w"}, wineEnvironment());
      // Wine's sound through ALSA, not through a sound server that is not there.
      runCapture({"wine", "reg", "add", "HKCU\\Software\\Wine\\Drivers", "/v", "Audio", "/d", "alsa", "/f"},
                 wineEnvironment());
      runCapture({"wineserver", "-w"}, wineEnvironment());
      ASSERT_TRUE(fs::exists(prefix() / "system.reg")) << "wineboot failed (status " << status << ")";
      std::printf("Wine's first start in a new prefix: %.1f s\n",
                  std::chrono::duration<double>(Clock::now() - started).count());
    }
  }

  static fs::path prefix() { return suiteFolder_ / "prefix"; }

  std::vector<std::string> wineEnvironment() const {
    std::vector<std::string> settings = desktop_->environment();
    settings.insert(settings.end(), {"WINEPREFIX=" + prefix().string(), "WINEDEBUG=-all",
                                     "WINEDLLOVERRIDES=mscoree,mshtml=", "BRIXEL_TEST_SEED=" + seed_});
    return settings;
  }

  // Starts brixel.exe under Wine from its build folder and waits for its window.
  std::unique_ptr<Game> startWindowsGame() {
    const fs::path script = suiteFolder_ / "brixel-under-wine.sh";
    std::ofstream(script) << "#!/bin/sh\nexec wine " << (windowsBuild() / "brixel.exe").string() << "\n";
    fs::permissions(script, fs::perms::owner_all);
    Launch launch(script, windowsBuild().string());
    launch.windowTimeoutMs = 60000;  // Wine's start, on a busy machine
    auto game = std::make_unique<Game>(*desktop_, launch, wineEnvironment());
    EXPECT_FALSE(game->window().empty()) << "no window titled Brixel under Wine; it said:\n"
                                         << game->output();
    return game;
  }

  // Waits for a full level-one board; returns the shot in the Linux layout and learns the menu's height.
  Image settledShot(Game& game, int timeoutMs = 10000) {
    Image seen;
    std::optional<ClientOrigin> found;
    waitForScreen(
        game, [&found](const Image& shot) { return (found = findClientOrigin(shot)).has_value(); }, seen,
        timeoutMs);
    origin_ = found.value_or(ClientOrigin{});
    return inLinuxLayout(seen, origin_);
  }

  // The screen now, in the Linux layout.
  Image look(Game& game) const { return inLinuxLayout(game.shot(), origin_); }

  // Waits until the screen differs from `before` (in the Linux layout); the newest shot is left in `after`.
  bool waitForChange(Game& game, const Image& before, Image& after) const {
    Image seen;
    const bool changed = waitForScreen(
        game, [&](const Image& shot) { return inLinuxLayout(shot, origin_) != before; }, seen);
    after = inLinuxLayout(seen, origin_);
    return changed;
  }

  void clickClient(Game& game, int x, int y) const {
    desktop_->click(game.window(), x + origin_.left, y + origin_.top);
  }

  // The recorded music's peak, as 16-bit stereo samples; -1 when there is no file.
  int musicPeak(std::uintmax_t& bytes) const {
    std::ifstream file(music_, std::ios::binary);
    if (!file) {
      return -1;
    }
    std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    bytes = data.size();
    int peak = 0;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
      const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(data[i]) |
                                                    (static_cast<unsigned char>(data[i + 1]) << 8));
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
  }

  // The names in the exe's folder: the game must write nothing there.
  static std::set<std::string> besideTheExe() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(windowsBuild())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The game's folder under each Windows user's `known` folder of the prefix (AppData\Roaming and so on);
  // empty when there is none.
  static std::vector<fs::path> ownFolders(const fs::path& known) {
    std::vector<fs::path> folders;
    std::error_code ignored;
    for (const fs::directory_entry& user : fs::directory_iterator(prefix() / "drive_c" / "users", ignored)) {
      if (fs::is_directory(user.path() / known / "brixel")) {
        folders.push_back(user.path() / known / "brixel");
      }
    }
    return folders;
  }

  ClientOrigin origin_;
  std::string seed_ = "";
  std::string home_;
  fs::path music_;
  static inline fs::path suiteFolder_;
  static inline int runs_ = 0;
};

TEST_F(WindowsGameTest, PlaysByClicksOpensAboutAndEndsByTheMenu) {
  seed_ = "7";  // a deal with a lone tile and groups, the same on every run
  const std::set<std::string> filesBefore = besideTheExe();
  auto game = startWindowsGame();
  ASSERT_FALSE(game->window().empty());
  Image shot = settledShot(*game);
  ASSERT_TRUE(isFullBoard(game->readBoard(shot, sphereTiles()))) << "no level-one board on the screen";
  std::printf("Under Wine the client area is %d x %d, at (%d, %d) in the window\n", shot.width,
              shot.height - MenuStripHeight, origin_.left, origin_.top);
  SeenBoard seen = game->readBoard(shot, sphereTiles());
  ASSERT_TRUE(isFullBoard(seen)) << "no level-one board read from the screen";
  EXPECT_EQ(soundIcon(shot), picture("soundon.bmp"));
  loadIntoModel(seen);
  const Image firstText = textArea(shot);

  // A lone tile stays, and the score with it.
  int row = 0, column = 0;
  while (HasSameNeighbour(row, column)) {
    column = (column + 1) % Columns;
    row += column == 0 ? 1 : 0;
    ASSERT_LT(row, Rows) << "the deal has no lone tile";
  }
  auto [x, y] = cellCentre(row, column);
  clickClient(*game, x, y);
  pause(600);
  Image after = look(*game);
  EXPECT_EQ(game->readBoard(after, sphereTiles()), seen);
  EXPECT_EQ(textArea(after), firstText) << "a press on a lone tile changed the score";

  // Three groups, each removed as the rules say; the score's text changes with each.
  for (int move = 0; move < 3; ++move) {
    SCOPED_TRACE(move);
    row = 0;
    column = 0;
    while (!HasSameNeighbour(row, column)) {
      column = (column + 1) % Columns;
      row += column == 0 ? 1 : 0;
      ASSERT_LT(row, Rows) << "no group left";
    }
    const Image before = after;
    const int removed = RemoveGroupAt(row, column);
    std::tie(x, y) = cellCentre(row, column);
    clickClient(*game, x, y);
    ASSERT_TRUE(waitForChange(*game, before, after));
    pause(300);
    after = look(*game);
    EXPECT_EQ(game->readBoard(after, sphereTiles()), boardFromModel()) << removed << " tiles removed";
    EXPECT_NE(textArea(after), textArea(before)) << "the score did not change after removing " << removed;
  }

  // New Game deals a full board at level 1 with score 0, drawn as the first frame's text was.
  clickClient(*game, NewGameX + 39, ButtonRowTop48 + 19);
  Image fresh;
  ASSERT_TRUE(waitForChange(*game, after, fresh));
  fresh = settledShot(*game);
  EXPECT_TRUE(isFullBoard(game->readBoard(fresh, sphereTiles())));
  EXPECT_EQ(textArea(fresh), firstText) << "level 1 and score 0000000 expected";

  // About opens its box, which OK closes.
  game->keys("alt+a Return");
  EXPECT_FALSE(desktop_->waitForWindow("About Brixel", 5000).empty()) << "About Brixel did not open";
  game->keys("Return");
  for (int tries = 0; tries < 100 && desktop_->windowExists("About Brixel"); ++tries) {
    pause(50);
  }
  EXPECT_FALSE(desktop_->windowExists("About Brixel"));

  // Sound Off from the Options menu turns the icon off, and the choice is kept.
  game->keys(SoundOffKeys);
  Image seenLast;
  const Image soundOff = picture("soundoff.bmp");
  EXPECT_TRUE(waitForScreen(
      *game, [&](const Image& shot) { return soundIcon(inLinuxLayout(shot, origin_)) == soundOff; }, seenLast,
      10000))
      << "Options > Sound > Off did not turn the icon off";

  // Options > Exit ends the game with status 0.
  game->keys("alt+o x");
  const std::optional<int> status = game->process().waitFor(std::chrono::seconds(15));
  ASSERT_TRUE(status.has_value()) << "the game did not end after Exit";
  EXPECT_EQ(*status, 0) << game->output();

  // Choices are settings, which roam with the player: %APPDATA%\brixel (CSIDL_APPDATA), as Linux keeps them
  // apart from the scores' data folder; nothing is written beside the exe, which may sit in a read-only
  // folder.
  const std::vector<fs::path> roaming = ownFolders(fs::path("AppData") / "Roaming");
  ASSERT_EQ(roaming.size(), 1u) << "no brixel folder (or more than one) in the prefix's AppData\\Roaming";
  std::ifstream choices(roaming[0] / "choices.txt");
  ASSERT_TRUE(choices) << "no choices.txt in " << roaming[0];
  std::vector<std::string> lines;
  for (std::string line; std::getline(choices, line);) {
    lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "brixel-choices 1");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sound=off"), lines.end()) << "sound=off not kept";
  for (const fs::path& local : ownFolders(fs::path("AppData") / "Local")) {
    EXPECT_FALSE(fs::exists(local / "choices.txt")) << "choices kept with the scores in " << local;
  }
  EXPECT_EQ(besideTheExe(), filesBefore) << "the game wrote beside brixel.exe";
  // A later test of this process starts as a first start does, with the sound on.
  fs::remove_all(roaming[0]);

  std::uintmax_t bytes = 0;
  const int peak = musicPeak(bytes);
  std::printf("Music recorded through ALSA: %ju bytes, peak %d\n", bytes, peak);
  EXPECT_GT(bytes, 44100u) << "less than a quarter of a second of music was written to " << music_;
  EXPECT_GT(peak, 1000) << "the recorded music is silent";
}

TEST_F(WindowsGameTest, FirstFrameIsTheLinuxBuildsOutsideTheText) {
  seed_ = "4242";
  // The Linux build first, on the same desktop and with the same deal.
  auto started = Clock::now();
  auto linuxGame = std::make_unique<Game>(*desktop_, std::set<std::string>{}, nullptr,
                                          std::vector<std::string>{"BRIXEL_TEST_SEED=" + seed_});
  ASSERT_FALSE(linuxGame->window().empty()) << linuxGame->output();
  const Image linuxFrame = settledShot(*linuxGame);
  const double linuxSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  ASSERT_TRUE(isFullBoard(Game::readBoard(linuxFrame, sphereTiles())));
  linuxGame.reset();

  started = Clock::now();
  auto windows = startWindowsGame();
  ASSERT_FALSE(windows->window().empty());
  const Image windowsFrame = settledShot(*windows);
  const double windowsSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("First frame: Linux build %.2f s, Windows build under Wine %.2f s (%.1f times)\n", linuxSeconds,
              windowsSeconds, windowsSeconds / linuxSeconds);
  // Each system sizes the client area from its own frame metrics (Wine's theme: 867 x 652 for the game's
  // 873 x 696 window; ours 865 x 645): the part both show is compared.
  std::printf("Client areas: Linux build %d x %d, Windows build under Wine %d x %d\n", linuxFrame.width,
              linuxFrame.height - MenuStripHeight, windowsFrame.width, windowsFrame.height - MenuStripHeight);
  const int width = std::min(linuxFrame.width, windowsFrame.width);
  const int height = std::min(linuxFrame.height, windowsFrame.height);
  EXPECT_EQ(Game::readBoard(windowsFrame, sphereTiles()), Game::readBoard(linuxFrame, sphereTiles()))
      << "one seed dealt two boards";

  // Every pixel but the menu strip's, the level and score lines' and the notices' right of the sound icon (a
  // group's worth shows there when the pointer happens to rest on the board), whose text each system draws
  // with its own fonts.
  long differing = 0, compared = 0;
  for (int py = MenuStripHeight; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const int cy = py - MenuStripHeight;
      const bool textRow = cy >= ButtonRowTop48 && cy < ButtonRowTop48 + TextHeight;
      const bool text = textRow && ((px >= TextX && px < TextX + TextWidth) || px >= NoticeX);
      if (text) {
        continue;
      }
      ++compared;
      differing += windowsFrame.at(px, py) != linuxFrame.at(px, py) ? 1 : 0;
    }
  }
  std::printf("First frames compared outside the text: %ld of %ld pixels differ\n", differing, compared);
  EXPECT_EQ(differing, 0);
  windows->keys("alt+o x");
  EXPECT_EQ(windows->process().waitFor(std::chrono::seconds(15)), std::optional<int>(0));
}

// The game's texts with directives, numbered ones among them (translations reorder with them), filled by the
// Windows build's own code and C runtime: tests/windows/texts_check.cpp, built beside the game.
TEST_F(WindowsGameTest, FillsTheGamesTextsAsLinuxDoes) {
  const fs::path check = windowsBuild() / "cmake" / "texts_check.exe";
  ASSERT_TRUE(fs::exists(check)) << check << " is missing; scripts/windows-build.sh builds it";
  int status = -1;
  const std::string said = runCapture({"wine", check.string()}, wineEnvironment(), &status);
  std::printf("%s", said.c_str());
  EXPECT_EQ(status, 0) << "texts_check.exe under Wine said:\n" << said;
}

}  // namespace
}  // namespace e2e
