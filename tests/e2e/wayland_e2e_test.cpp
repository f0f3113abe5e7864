// The real game on a Wayland desktop (sway, headless) with SDL's Wayland driver: the first frame on the
// screen and a click that removes a group, both as a floating window of the size it asked for and tiled into
// a larger tile, where the scene is doubled, centred on the window's background, and still takes clicks where
// its cells are drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Game.h"
#include "Image.h"
#include "Process.h"
#include "Screen.h"
#include "Sway.h"
#include "model/Board.h"

namespace e2e {
namespace {

constexpr int SceneWidth = 865;  // the menu strip and the client area
constexpr int SceneHeight = 665;

// The scene as the window's own pixels at factor 1, cut out of the output at `left`, `top` and taken one
// pixel in each `scale` x `scale` block.
Image sceneAt(const Image& output, int left, int top, int scale) {
  Image scene;
  if (left + SceneWidth * scale > output.width || top + SceneHeight * scale > output.height) {
    return scene;
  }
  scene.width = SceneWidth;
  scene.height = SceneHeight;
  scene.pixels.resize(static_cast<size_t>(SceneWidth) * SceneHeight);
  for (int y = 0; y < SceneHeight; ++y) {
    for (int x = 0; x < SceneWidth; ++x) {
      scene.pixels[static_cast<size_t>(y) * SceneWidth + x] = output.at(left + x * scale, top + y * scale);
    }
  }
  return scene;
}

struct Case {
  const char* name;
  // SDL_VIDEODRIVER: "wayland" asked for by name, or empty as in a Wayland session without Xwayland, where
  // the game finds the display itself.
  const char* videoDriver;
  bool tiled;
  // Where sway puts the window, and the scene inside it.
  int windowWidth;
  int windowHeight;
  int scale;
  int sceneLeft;  // from the window's edge
  int sceneTop;
};

// The game started on a sway from a home of its own, its output kept there.
class GameOnSway {
 public:
  GameOnSway(const Sway& sway, const std::vector<std::string>& extra = {}) {
    char pattern[] = "/tmp/brixel-e2e-home-XXXXXX";
    home_ = mkdtemp(pattern);
    // `extra` replaces what the desktop sets: the child sees only the first of two settings of one name.
    std::vector<std::string> environment;
    for (const std::string& setting : sway.environment()) {
      const std::string name = setting.substr(0, setting.find('=') + 1);
      if (std::none_of(extra.begin(), extra.end(),
                       [&](const std::string& e) { return e.starts_with(name); })) {
        environment.push_back(setting);
      }
    }
    environment.insert(environment.end(), {"HOME=" + home_, "XDG_CACHE_HOME=" + home_ + "/cache",
                                           "XDG_CONFIG_HOME=" + home_ + "/config",
                                           "XDG_DATA_HOME=" + home_ + "/data", "SDL_AUDIODRIVER=dummy"});
    environment.insert(environment.end(), extra.begin(), extra.end());
    // SDL's Wayland path loads the graphics stack (EGL, Mesa) and unloads it at exit; what it keeps until
    // then cannot be told from a leak of ours (its frames have no module left), so the sanitized game is not
    // leak-checked here. The X11 end-to-end tests still are.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
      environment.insert(environment.begin(), std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    }
    process_ = std::make_unique<Process>(SpawnOptions{
        {(Game::runDirectory() / "brixel").string()}, environment, home_, home_ + "/output.txt", ""});
  }
  ~GameOnSway() {
    process_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  Process& process() { return *process_; }
  std::string said() const {
    std::ifstream file(home_ + "/output.txt");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

 private:
  std::string home_;
  std::unique_ptr<Process> process_;
};

class WaylandGame : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"sway", "grim", "swaymsg", "setpriv"}) {
      if (runCapture({"sh", "-c", std::string("command -v ") + tool}, {}).empty()) {
        GTEST_SKIP() << tool << " is not installed; the Wayland tests need sway, swaymsg, grim and setpriv";
      }
    }
    if (!std::filesystem::exists(WAYLAND_CLICK)) {
      GTEST_SKIP() << "no wayland_click program (built only with libwayland-client's headers)";
    }
    if (!std::filesystem::exists(Game::runDirectory() / "brixel")) {
      GTEST_SKIP() << "no game in " << Game::runDirectory();
    }
  }
};

TEST_F(WaylandGame, ShowsItsFirstFrameAndTakesClicksFloatingAndTiled) {
  const TilePictures tiles = sphereTiles();
  // A 1920 x 1440 output: the tile holds the scene twice over (1730 x 1330), with 95 and 55 pixels to spare.
  const std::vector<Case> cases = {
      {"a Wayland session, floating at the size it asked for", "", false, SceneWidth, SceneHeight, 1, 0, 0},
      {"Wayland asked for, tiled into the whole output", "wayland", true, 1920, 1440, 2, 95, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sway sway(SwayOptions{1920, 1440, c.tiled, WAYLAND_CLICK});
    if (!sway.ok()) {
      GTEST_SKIP() << sway.whyNot();
    }
    GameOnSway game(sway, {std::string("SDL_VIDEODRIVER=") + c.videoDriver});
    const auto said = [&] { return game.said(); };

    const auto window = sway.waitForWindow(BRIXEL_APP_ID);
    ASSERT_TRUE(window.has_value()) << "no window with the app id " << BRIXEL_APP_ID << "; the game said:\n"
                                    << said();
    EXPECT_EQ(window->width, c.windowWidth);
    EXPECT_EQ(window->height, c.windowHeight);
    const int left = window->x + c.sceneLeft;
    const int top = window->y + c.sceneTop;

    // The first frame: a full level-one deal where the scene should be.
    Image shot;
    SeenBoard seen{};
    for (int tries = 0; tries < 100 && !isFullBoard(seen); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shot = sway.screenshot();
      const Image scene = sceneAt(shot, left, top, c.scale);
      seen = scene.empty() ? SeenBoard{} : Game::readBoard(scene, tiles);
    }
    ASSERT_TRUE(isFullBoard(seen)) << "no first frame where the scene belongs; the game said:\n" << said();
    if (c.scale > 1) {
      // The margins show the window's background, white; the scene's corners are where they belong.
      for (const auto& [x, y] :
           std::vector<std::pair<int, int>>{{window->x, window->y},
                                            {window->x + window->width - 1, window->y + window->height - 1},
                                            {left - 1, top + 100},
                                            {left + SceneWidth * c.scale, top + 100}}) {
        EXPECT_EQ(shot.at(x, y), 0xFFFFFFu) << "margin at " << x << "," << y;
      }
    }

    // A click in the middle of a removable cell removes its group, as the model says.
    loadIntoModel(seen);
    int row = -1;
    int column = -1;
    for (int r = 0; r < Rows && row < 0; ++r) {
      for (int k = 0; k < Columns && row < 0; ++k) {
        if (HasSameNeighbour(r, k)) {
          row = r;
          column = k;
        }
      }
    }
    ASSERT_GE(row, 0) << "a level-one deal without a move";
    RemoveGroupAt(row, column);
    const SeenBoard expected = boardFromModel();
    const auto [cellX, cellY] = cellCentre(row, column);
    ASSERT_TRUE(sway.click(left + cellX * c.scale, top + (MenuStripHeight + cellY) * c.scale));
    SeenBoard after{};
    for (int tries = 0; tries < 50 && after != expected; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      after = Game::readBoard(sceneAt(sway.screenshot(), left, top, c.scale), tiles);
    }
    EXPECT_EQ(after, expected) << "the click at cell (" << row << ", " << column
                               << ") did not remove its group";

    game.process().signal(SIGTERM);
    EXPECT_EQ(game.process().waitFor(std::chrono::seconds(10)), 0);
    EXPECT_EQ(said(), "");
  }
}

// A display that gives the window nothing to draw on (here SDL told to use no renderer, which Wayland needs)
// is said in one line and ends the game, never a game running on unseen.
TEST_F(WaylandGame, AWindowWithoutASurfaceIsOneLineAndStatusOne) {
  Sway sway(SwayOptions{1920, 1440, false, WAYLAND_CLICK});
  if (!sway.ok()) {
    GTEST_SKIP() << sway.whyNot();
  }
  GameOnSway game(sway, {"SDL_FRAMEBUFFER_ACCELERATION=0"});
  EXPECT_EQ(game.process().waitFor(std::chrono::seconds(10)), 1);
  const std::string said = game.said();
  EXPECT_TRUE(said.starts_with("brixel: cannot show the game window on the wayland display: ")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace e2e
