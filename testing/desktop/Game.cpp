// Starting the game for a test and reading the board back from a screenshot.
#include "Game.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "presentation/PictureFiles.h"

namespace e2e {

using namespace std::string_literals;

// The folder named by BRIXEL_RUN_DIR when it is set; otherwise the relative "run", which resolves
// against the test process's current folder.
std::filesystem::path Game::runDirectory() {
  const char* dir = std::getenv("BRIXEL_RUN_DIR");
  return dir != nullptr ? dir : "run";
}

// Codes are given in file order, so files.tiles[0] becomes 'a' and files.tiles[2] becomes 'c'.
// readBmp24 gives an empty Image for a file it cannot read, and such a picture matches no cell.
TilePictures tilePictures(int set) {
  const TileSetFiles& files = TileSetTable[set];
  TilePictures tiles;
  tiles.cell = files.cellSize;
  for (int k = 0; k < static_cast<int>(TilesPerSet); ++k) {
    tiles.byCode[static_cast<char>('a' + k)] = readBmp24((Game::runDirectory() / files.tiles[k]).string());
  }
  return tiles;
}

TilePictures sphereTiles() {
  return tilePictures(Spheres);
}

TilePictures originalTiles() {
  return tilePictures(Original);
}

namespace {

// mkdtemp fills in the XXXXXX of the local buffer in place, and the path is built from that buffer
// before it goes out of scope.
std::filesystem::path makeFolder() {
  char pattern[] = "/tmp/brixel-e2e-XXXXXX";
  return mkdtemp(pattern);
}

}  // namespace

Game::Game(const Desktop& desktop, const std::set<std::string>& omit,
           const std::function<void(const std::filesystem::path& folder)>& prepare,
           const std::vector<std::string>& environment)
    : desktop_(desktop), folder_(makeFolder()) {
  // Only regular files at the top of the run folder are copied; subfolders are passed over. A name
  // in `omit` is skipped, so a test can start the game without that file.
  for (const auto& entry : std::filesystem::directory_iterator(runDirectory())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !omit.contains(name)) {
      std::filesystem::copy_file(entry.path(), folder_ / name);
    }
  }
  // `prepare` runs after the copy and before the launch, so it can replace or add files that the
  // game reads as it starts.
  if (prepare) {
    prepare(folder_);
  }
  // Both the executable and the working folder are the copy, so whatever the game writes lands in
  // folder_ and is removed with it.
  launch(folder_ / "brixel", folder_.string(), environment);
}

Game::Game(const Desktop& desktop, const Launch& where, const std::vector<std::string>& environment)
    : desktop_(desktop), folder_(makeFolder()) {
  // Nothing is copied here, but folder_ is still made: it holds the disk audio file and
  // output.txt, and the destructor removes it.
  launch(where.executable, where.workingDirectory, environment, where.windowTimeoutMs);
}

void Game::launch(const std::filesystem::path& executable, const std::string& workingDirectory,
                  const std::vector<std::string>& environment, int windowTimeoutMs) {
  // Defaults come first: the desktop's variables, then SDL's disk audio into folder_ and the x11
  // video driver.
  std::vector<std::string> settings = desktop_.environment();
  settings.insert(settings.end(),
                  {"SDL_AUDIODRIVER=disk"s, "SDL_DISKAUDIOFILE=" + (folder_ / "audio.raw").string(),
                   "SDL_VIDEODRIVER=x11"s});
  std::vector<std::string> variables;
  for (const std::string& setting : settings) {
    // The name keeps its '=', so a caller's "SDL_AUDIODRIVER=pulseaudio" drops the default
    // "SDL_AUDIODRIVER=disk", while a longer name that only begins the same way does not.
    const std::string name = setting.substr(0, setting.find('=') + 1);
    if (std::none_of(environment.begin(), environment.end(),
                     [&](const std::string& mine) { return mine.starts_with(name); })) {
      variables.push_back(setting);
    }
  }
  // The caller's settings go last, after the defaults they did not replace; Process then lays the
  // whole list over the test process's own environment.
  variables.insert(variables.end(), environment.begin(), environment.end());
  process_ = std::make_unique<Process>(SpawnOptions{
      {executable.string()}, variables, workingDirectory, (folder_ / "output.txt").string(), ""});
  // window_ keeps whatever waitForWindow returns; the destructor waits on it only when it is not
  // empty.
  window_ = desktop_.waitForWindow("Brixel", windowTimeoutMs);
}

Game::~Game() {
  // Killing the process comes first, because the wait below only ends once its window has
  // disappeared.
  process_.reset();
  // So that the next game started on this desktop is never taken for this one.
  if (!window_.empty()) {
    desktop_.waitForWindowGone(window_);
  }
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(folder_, ignored);
}

std::string Game::output() const {
  std::ifstream file(folder_ / "output.txt");
  // The whole file. stdout and stderr both land in it, because no separate error file is given at
  // launch.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uintmax_t Game::audioBytes() const {
  std::error_code error;
  const auto size = std::filesystem::file_size(folder_ / "audio.raw", error);
  // A missing file, with no audio written yet, reads as 0.
  return error ? 0 : size;
}

// Polls every 20 ms, and each change in size restarts the quiet span. For example, with quietMs
// 500 and audio growing until 1200 ms, it returns true at the first poll at or after 1700 ms.
bool Game::waitForSilence(int quietMs, int timeoutMs) const {
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  auto lastGrowth = start;
  std::uintmax_t last = audioBytes();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uintmax_t now = audioBytes();
    if (now != last) {
      last = now;
      lastGrowth = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastGrowth >= std::chrono::milliseconds(quietMs)) {
      return true;
    }
  }
  return false;
}

SeenBoard Game::readBoard(const Image& shot, const TilePictures& tiles) {
  SeenBoard board{};
  // A reference cell of pure white; a cell equal to it reads as '0', an empty place on the board.
  const Image white{tiles.cell, tiles.cell,
                    std::vector<std::uint32_t>(static_cast<size_t>(tiles.cell) * tiles.cell, 0xFFFFFF)};
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      // Rows count from the bottom. With cell 48, row 0 is client y 528 (11 × 48), which
      // clientArea moves to window y 548.
      const Image cell =
          clientArea(shot, column * tiles.cell, (Rows - 1 - row) * tiles.cell, tiles.cell, tiles.cell);
      char code = cell == white ? '0' : '?';
      // Matching is exact pixel equality, and a later match overwrites an earlier one. A cell that
      // is neither white nor any picture stays '?'.
      for (const auto& [candidate, picture] : tiles.byCode) {
        if (cell == picture) {
          code = candidate;
        }
      }
      board[row][column] = code;
    }
  }
  return board;
}

// A shot is taken before the clock is checked, so even a timeout of 0 looks once. `after` holds
// the last shot whether or not it changed.
bool Game::waitForChange(const Image& before, Image& after, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    after = shot();
    if (!(after == before)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace e2e
