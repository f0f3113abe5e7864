// Every orderly end of the real game under a real window manager (openbox on Xvfb): the manager's close
// (wmctrl, Alt+F4), the menu's Exit and its shortcut Ctrl+Q, the signals a session sends and another client
// destroying the window outright, each many times at varied moments after the window appears. Every one ends
// with status 0, prints nothing and leaves the score file as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTest.h"
#include "Game.h"
#include "Process.h"

namespace e2e {
namespace {

class ClosingGame : public DesktopTest {
 protected:
  void SetUp() override {
    skipWithoutTools({"openbox", "wmctrl", "xprop"},
                     "closing through a window manager needs openbox, wmctrl and xprop");
    if (IsSkipped()) {
      return;
    }
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
      return;
    }
    manager_ = std::make_unique<Process>(SpawnOptions{{"openbox"}, {desktop_->environment()}, "", "", ""});
    // Managing once it has said who it is on the root window.
    for (int tries = 0; tries < 100; ++tries) {
      int status = 1;
      runCapture({"wmctrl", "-m"}, {desktop_->environment()}, &status);
      if (status == 0) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    GTEST_SKIP() << "openbox did not start managing the Xvfb screen";
  }

  std::unique_ptr<Process> manager_;
};

struct Way {
  const char* name;
  int times;
  std::function<void(const Desktop&, Game&)> close;
};

TEST_F(ClosingGame, EveryOrderlyEndExitsZeroAndPrintsNothing) {
  // Keys go to the window the manager has focused: a key sent before it has focused a window that has just
  // appeared reaches nothing (Alt+F4 is the manager's own key and closes the window it has focused, if any),
  // so each waits for the focus first. `windowactivate --sync` waits for the manager's _NET_ACTIVE_WINDOW to
  // name the window; see below why that name is cleared before each start.
  const auto keysOnceFocused = [](const char* keys) {
    return [keys](const Desktop& desktop, Game& game) {
      runCapture({"xdotool", "windowactivate", "--sync", game.window()}, {desktop.environment()});
      game.keys(keys);
    };
  };
  const auto signal = [](int number) {
    return [number](const Desktop&, Game& game) { game.process().signal(number); };
  };
  const std::vector<Way> ways = {
      {"wmctrl -c", 25,
       [](const Desktop& desktop, Game& game) {
         runCapture({"wmctrl", "-i", "-c", game.window()}, {desktop.environment()});
       }},
      {"Alt+F4", 25, keysOnceFocused("alt+F4")},
      {"Exit in the menu", 3, keysOnceFocused("alt+o x")},
      {"Ctrl+Q", 3, keysOnceFocused("ctrl+q")},
      {"SIGTERM", 3, signal(SIGTERM)},
      {"SIGINT", 3, signal(SIGINT)},
      {"SIGHUP", 3, signal(SIGHUP)},
      // No request to close: the X window is simply gone, and the next frame sent to it fails.
      {"xdotool windowclose", 25,
       [](const Desktop& desktop, Game& game) {
         runCapture({"xdotool", "windowclose", game.window()}, {desktop.environment()});
       }},
  };
  // Scores kept before: every end leaves them byte for byte.
  std::filesystem::path scores;
  for (const std::string& variable : desktop_->environment()) {
    if (variable.starts_with("XDG_DATA_HOME=")) {
      scores = std::filesystem::path(variable.substr(14)) / "brixel" / "highscores.txt";
    }
  }
  ASSERT_FALSE(scores.empty()) << "the desktop gives no XDG_DATA_HOME";
  std::filesystem::create_directories(scores.parent_path());
  const std::string kept = "brixel-highscores 1\nnormal\tAda\t4\t0\t21342\t2025-03-14\n";
  std::ofstream(scores) << kept;
  const auto scoresNow = [&] {
    std::ifstream file(scores);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  for (const Way& way : ways) {
    int clean = 0;
    std::string faults;
    for (int i = 0; i < way.times; ++i) {
      // Openbox leaves a closed window's id in _NET_ACTIVE_WINDOW, and the X server gives the next game's
      // window the same id (a new client gets the freed id range), so the wait above would end at once,
      // before the manager has focused the new window. With the name cleared, it ends only when the manager
      // has taken the new window as its focus, and so acts on it.
      runCapture({"xprop", "-root", "-remove", "_NET_ACTIVE_WINDOW"}, {desktop_->environment()});
      // Music on, through SDL's dummy output: the disk output's own notice would be the only thing said.
      Game game(*desktop_, {}, {}, {"SDL_AUDIODRIVER=dummy"});
      ASSERT_FALSE(game.window().empty()) << way.name << ": no window; the game said:\n" << game.output();
      // From at once (the first frame may still be on its way) to a game at rest.
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 6 * 40));
      way.close(*desktop_, game);
      const auto status = game.process().waitFor(std::chrono::seconds(10));
      const std::string output = game.output();
      if (status == 0 && output.empty() && scoresNow() == kept) {
        ++clean;
      } else if (faults.size() < 2000) {
        faults += "  run " + std::to_string(i + 1) + ": " +
                  (status ? "status " + std::to_string(*status) : std::string("still running after 10 s")) +
                  (output.empty() ? "" : ", said: " + output) +
                  (scoresNow() == kept ? "" : ", scores now: " + scoresNow()) + "\n";
      }
    }
    EXPECT_EQ(clean, way.times) << way.name << ": " << way.times - clean << " of " << way.times
                                << " closes were not clean:\n"
                                << faults;
  }
}

}  // namespace
}  // namespace e2e
