// The real brixel binary started on a test desktop from a run folder of its own, and read back from pixels.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Desktop.h"

namespace e2e {

inline constexpr int MenuStripHeight = 20;  // client y 0 is window y 20
inline constexpr int Rows = 12;
inline constexpr int Columns = 18;

// The board as the player sees it: row 0 at the bottom; '0' for white, '?' for anything unrecognised.
using SeenBoard = std::array<std::array<char, Columns>, Rows>;

// The tile pictures of one set, by code 'a'..'f', read from the run folder's files.
struct TilePictures {
  int cell = 48;
  std::map<char, Image> byCode;
};
// The tiles of a set (a TileSet value) as presentation/PictureFiles.h lists them.
TilePictures tilePictures(int set);
TilePictures sphereTiles();
TilePictures originalTiles();

// Where a game that is not a copy of the run folder is started from. Explicit, so an empty {} never means it.
struct Launch {
  explicit Launch(std::filesystem::path executable, std::string workingDirectory)
      : executable(std::move(executable)), workingDirectory(std::move(workingDirectory)) {}
  std::filesystem::path executable;
  std::string workingDirectory;
  int windowTimeoutMs = 10000;  // how long to wait for the window (longer for a game under Wine)
};

class Game {
 public:
  // Copies the run folder's files (but those named in `omit`) into a fresh folder and starts brixel there,
  // with its music going to a file through SDL's disk audio driver. `prepare` may change the folder before
  // the game starts; `environment` ("NAME=value") adds to or replaces the game's environment.
  Game(const Desktop& desktop, const std::set<std::string>& omit = {},
       const std::function<void(const std::filesystem::path& folder)>& prepare = {},
       const std::vector<std::string>& environment = {});
  // Starts an executable as it is (an installed game, say), with `environment` added to the test's own.
  Game(const Desktop& desktop, const Launch& launch, const std::vector<std::string>& environment = {});
  ~Game();

  Process& process() { return *process_; }
  const std::string& window() const { return window_; }
  std::string output() const;  // what the game wrote on stdout and stderr so far
  std::uintmax_t audioBytes() const;
  // Waits until the audio output has stopped growing for `quietMs` (true) or the time is up (false). The disk
  // output keeps a device's pace, so the buffers already on their way (and a fade) land after the music
  // stopped; quiet for longer than two device buffers means it has stopped.
  bool waitForSilence(int quietMs = 500, int timeoutMs = 5000) const;
  const std::filesystem::path& folder() const { return folder_; }

  Image shot() const { return desktop_.screenshot(window_); }
  // Client-area coordinates (below the menu strip).
  void clickClient(int x, int y) const { desktop_.click(window_, x, y + MenuStripHeight); }
  void keys(const std::string& sequence) const { desktop_.keys(window_, sequence); }
  void type(const std::string& text) const { desktop_.type(window_, text); }

  // `shot` is the window as xdotool sees it: menu strip on top, the board below.
  static SeenBoard readBoard(const Image& shot, const TilePictures& tiles);
  // The picture-sized part of the screenshot at client (x, y).
  static Image clientArea(const Image& shot, int x, int y, int w, int h) {
    return shot.crop(x, y + MenuStripHeight, w, h);
  }
  // Waits until the screenshot differs from `before` (true) or the time is up (false); the newest shot is
  // kept.
  bool waitForChange(const Image& before, Image& after, int timeoutMs = 3000) const;

  static std::filesystem::path runDirectory();

 private:
  void launch(const std::filesystem::path& executable, const std::string& workingDirectory,
              const std::vector<std::string>& environment, int windowTimeoutMs = 10000);

  const Desktop& desktop_;
  std::filesystem::path folder_;
  std::unique_ptr<Process> process_;
  std::string window_;
};

}  // namespace e2e
