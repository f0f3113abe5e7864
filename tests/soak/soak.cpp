// A soak run of the real game under Xvfb: a seeded random mix of board presses, new games, sound switches and
// tile sets from the menu, each checked on screen against the model, with the game's memory sampled as it
// goes. Prints what it did and exits 1 on any mismatch, crash or sanitizer report (77 when it cannot run).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Screen.h"
#include "model/Board.h"

using Clock = std::chrono::steady_clock;

namespace {

using namespace e2e;

// The defaults give a run of at most 300 actions or 50 seconds, whichever ends first, with seed 1
// and a memory sample every 2 seconds.
struct Options {
  long actions = 300;  // 0: no limit but the time
  double seconds = 50;
  unsigned seed = 1;
  double sampleSeconds = 2;
};

// Reads the flags as name and value pairs, and any name it does not know fails the parse. Values
// are read with atol, atof and strtoul, so text that is not a number becomes 0.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--actions") {
      options.actions = std::atol(value);
    } else if (name == "--seconds") {
      options.seconds = std::atof(value);
    } else if (name == "--seed") {
      options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
    } else if (name == "--sample-seconds") {
      options.sampleSeconds = std::atof(value);
    } else {
      return false;
    }
  }
  // argc is odd only when every flag came with its value. For "soak --seed", argc is 2, so the
  // loop never runs and this returns false.
  return argc % 2 == 1;
}

// Eyes installs this handler so that a failing X request, such as a look at a window that has
// gone, is ignored. Without it, the request would reach Xlib's default handler, which ends the
// process.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

// Reads the game's window straight from the X server: far quicker than a screenshot program per look.
class Eyes {
 public:
  Eyes(const Desktop& desktop, const std::string& window)
      : display_(XOpenDisplay(desktop.display().c_str())),
        window_(std::strtoul(window.c_str(), nullptr, 10)) {
    XSetErrorHandler(IgnoreXErrors);
  }
  ~Eyes() {
    if (display_ != nullptr) {
      XCloseDisplay(display_);
    }
  }
  bool ok() const { return display_ != nullptr && window_ != 0; }

  Image look() const {
    Image image;
    // Grabs a fixed 865 by 665 area from the window's origin. A null image leaves the returned
    // Image empty, and waitFor treats an empty Image as not yet matched.
    XImage* shot = XGetImage(display_, window_, 0, 0, 865, 665, AllPlanes, ZPixmap);
    if (shot == nullptr) {
      return image;
    }
    image.width = shot->width;
    image.height = shot->height;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // 32-bit images are read straight from each row, bytes_per_line apart, and other depths go
        // through XGetPixel. The mask keeps only the low 24 bits, so the top byte never takes part
        // in a comparison.
        image.pixels[static_cast<size_t>(y) * image.width + x] =
            shot->bits_per_pixel == 32
                ? reinterpret_cast<const std::uint32_t*>(shot->data + y * shot->bytes_per_line)[x] & 0xFFFFFF
                : XGetPixel(shot, x, y) & 0xFFFFFF;
      }
    }
    XDestroyImage(shot);
    return image;
  }

  // A left click at client coordinates (below the menu strip).
  void click(int x, int y) const {
    int rootX = 0, rootY = 0;
    Window child = 0;
    // The caller's y counts from below the menu strip, so MenuStripHeight is added before the
    // point is translated to root coordinates, where XTest moves the pointer.
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y + MenuStripHeight, &rootX,
                          &rootY, &child);
    // Screen -1 means the current screen. The press and release make one click, and XSync makes
    // sure the server has both before the caller looks again.
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

  // Keys in xdotool's words, separated by blanks: "alt+o Down Return".
  void keys(const std::string& sequence) const {
    // Focus goes to the game first so that the faked keys reach its window.
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    size_t start = 0;
    while (start < sequence.size()) {
      size_t end = sequence.find(' ', start);
      end = end == std::string::npos ? sequence.size() : end;
      std::string word = sequence.substr(start, end - start);
      start = end + 1;
      // rfind at position 0 only tests for the prefix. "alt+o" becomes the word "o", pressed and
      // released while Alt is held.
      const bool alt = word.rfind("alt+", 0) == 0;
      if (alt) {
        word = word.substr(4);
      }
      const KeyCode altKey = XKeysymToKeycode(display_, XK_Alt_L);
      // XStringToKeysym takes X keysym names, so words must be spelled as keysyms such as Down or
      // Return.
      const KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(word.c_str()));
      if (alt) {
        XTestFakeKeyEvent(display_, altKey, True, CurrentTime);
      }
      XTestFakeKeyEvent(display_, key, True, CurrentTime);
      XTestFakeKeyEvent(display_, key, False, CurrentTime);
      if (alt) {
        XTestFakeKeyEvent(display_, altKey, False, CurrentTime);
      }
      XSync(display_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Looks until `wanted` holds (true) or the time is up (false); the newest look stays in `seen`.
  template <typename Wanted>
  bool waitFor(Wanted wanted, Image& seen, int timeoutMs = 3000) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      seen = look();
      // An empty look, from a failed XGetImage, never counts as a match. The loop retries every 10
      // ms and gives up only after a look taken past the deadline.
      if (!seen.empty() && wanted(seen)) {
        return true;
      }
      if (Clock::now() >= deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  Display* display_;
  Window window_;
};

struct TileSet {
  const char* keys;
  TilePictures tiles;
};

std::string text(const SeenBoard& board) {
  std::string out;
  // Rows are written from the highest index down, so row 0 comes out as the last line of the text.
  for (int r = Rows - 1; r >= 0; --r) {
    out.append(board[r].begin(), board[r].end());
    out += '\n';
  }
  return out;
}

bool levelCleared() {
  // A level counts as cleared when no group is left to remove and cell (0, 0) holds '0'. gameOver
  // below covers the same no-move state with that cell holding anything else.
  return CountRemovableCells() == 0 && Board[0][0] == '0';
}

int countOf(const std::string& haystack, const char* needle) {
  int count = 0;
  // Each search restarts one character past the last hit, so overlapping hits count: "aaa" holds
  // "aa" twice.
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

double megabytes(long kib) {
  // For example, 51200 KiB gives 50.0 MB.
  return kib / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s [--actions N (0: no limit)] [--seconds S] [--seed N] [--sample-seconds S]\n"
                 "The game is taken from $BRIXEL_RUN_DIR (default ./run).\n",
                 argv[0]);
    // Exit code 2 marks a usage error, apart from 1 for a failed run and 77 for a skipped one.
    return 2;
  }
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!haveProgram(tool)) {
      std::printf("soak: skipped, %s is not installed\n", tool);
      return 77;
    }
  }
  // This is checked before Xvfb starts, so a run with no built game is a skip, not a failure.
  if (!std::filesystem::exists(Game::runDirectory() / "brixel")) {
    std::printf("soak: skipped, no game in %s\n", Game::runDirectory().c_str());
    return 77;
  }
  Desktop desktop;
  if (!desktop.ok()) {
    std::printf("soak: Xvfb would not start\n");
    return 1;
  }
  // The music is mixed at its real pace but written nowhere: a long run must not fill the disk.
  Game game(desktop, {}, {}, {"SDL_DISKAUDIOFILE=/dev/null"});
  Eyes eyes(desktop, game.window());
  // An empty window id means the game never showed a window, so the game's output is printed to
  // say why.
  if (game.window().empty() || !eyes.ok()) {
    std::printf("soak: the game opened no window; it said:\n%s\n", game.output().c_str());
    return 1;
  }

  const std::vector<TileSet> sets = {
      {SpheresKeys, sphereTiles()}, {ApplesKeys, appleTiles()}, {OriginalKeys, originalTiles()}};
  const Image soundOn = picture("soundon.bmp");
  const Image soundOff = picture("soundoff.bmp");
  int set = 0;
  bool sound = true;
  int level = 1;
  Image seen;
  // The first deal gets 20 s instead of the usual 3 s, because until a board is read the model has
  // nothing to check against.
  if (!eyes.waitFor([&](const Image& s) { return isFullBoard(game.readBoard(s, sets[0].tiles)); }, seen,
                    20000)) {
    std::printf("soak: no dealt board within 20 s; the game said:\n%s\n", game.output().c_str());
    return 1;
  }
  // From here on, the model is the reference: each action is applied to it, and the screen must
  // then match.
  loadIntoModel(game.readBoard(seen, sets[set].tiles));

  std::mt19937 random(options.seed);
  // Values run from 0 to n - 1, and n must be positive. The generator is seeded from --seed, so
  // the same seed yields the same random numbers.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  long done = 0, mismatches = 0, presses = 0, newGames = 0, switches = 0, tileSets = 0;
  const long startKiB = residentKiB(game.process().pid());
  long maxKiB = startKiB, endKiB = startKiB;
  const auto started = Clock::now();
  auto nextSample = started;
  const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };

  // A check that failed: say what was expected, then carry on from what the screen shows.
  const auto mismatch = [&](const char* what, const std::string& detail) {
    ++mismatches;
    std::printf("soak: mismatch at action %ld (%s)\n%s", done, what, detail.c_str());
    // Reloading the model from a fresh look lets the run go on after a mismatch, so later checks
    // do not all fail because of it.
    loadIntoModel(game.readBoard(eyes.look(), sets[set].tiles));
  };

  const auto click = [&](int x, int y) { eyes.click(x, y); };

  // A press that leaves tiles and no move ends the game: its name dialog (or, for a score short of the
  // table, the table alone) comes over the board. Closed with Esc as a player would, the name kept; the
  // table after it closes with Esc too.
  const int ownFaceRows = dialogRows(seen);
  long gameEnds = 0;
  const auto closeEndOfGameDialogs = [&] {
    ++gameEnds;
    if (!eyes.waitFor([&](const Image& s) { return dialogRows(s) > ownFaceRows; }, seen, 5000)) {
      mismatch("game over", "no dialog after the game ended\n");
      return;
    }
    // Sends at most three Escapes, each followed by a wait for the dialog count to change. Once
    // the count is back at the baseline, it waits up to 500 ms in case the score table follows.
    for (int escapes = 0; escapes < 3 && dialogRows(seen) > ownFaceRows; ++escapes) {
      const int open = dialogRows(seen);
      eyes.keys("Escape");
      eyes.waitFor([&](const Image& s) { return dialogRows(s) != open; }, seen);
      if (dialogRows(seen) <= ownFaceRows) {
        // The name dialog gone, the table may follow it.
        eyes.waitFor([&](const Image& s) { return dialogRows(s) > ownFaceRows; }, seen, 500);
      }
    }
    if (dialogRows(seen) > ownFaceRows) {
      mismatch("game over", "Esc did not close the dialogs\n");
    }
  };
  const auto gameOver = [] { return CountRemovableCells() == 0 && Board[0][0] != '0'; };

  bool crashed = false;
  // The run stops at the action limit or the time limit, whichever comes first. With --actions 0,
  // only the time counts.
  while ((options.actions == 0 || done < options.actions) && elapsed() < options.seconds) {
    const int cell = sets[set].tiles.cell;
    // This is the y of the button row, 10 pixels below the board's last row of cells. The new game
    // and sound buttons are clicked there.
    const int rowTop = Rows * cell + 10;
    // 0 to 69 is a board press (70 in 100), 70 to 76 a new game, 77 to 86 a sound switch and 87 to
    // 99 a change of tile set.
    const int kind = pick(100);
    if (kind < 70) {
      ++presses;
      // Mostly presses that remove a group, some on lone tiles and empty cells.
      std::vector<std::pair<int, int>> groups;
      for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
          if (HasSameNeighbour(r, c)) {
            groups.emplace_back(r, c);
          }
        }
      }
      // When groups exist, three picks in four take a cell of a group. The rest, and every pick
      // once no group is left, take any cell, whether lone or empty.
      const auto [row, column] = !groups.empty() && pick(4) != 0
                                     ? groups[pick(static_cast<int>(groups.size()))]
                                     : std::pair{pick(Rows), pick(Columns)};
      // The model is changed first, so the expected board is known before the click reaches the
      // game.
      const int removed = RemoveGroupAt(row, column);
      const SeenBoard expected = boardFromModel();
      const auto [x, y] = cellCentre(row, column, cell);
      // The click lands in the middle half of the cell. For a cell of 32, the offset runs from -8
      // to +7 on each axis.
      click(x - cell / 4 + pick(cell / 2), y - cell / 4 + pick(cell / 2));
      if (removed > 0 && levelCleared()) {
        ++level;
        // The newest tile letter grows with the level and stops at the sixth letter. Level 2 gives
        // 'a' + 4 - 1, which is 'd', and level 4 and above give 'f'.
        const char last = static_cast<char>('a' + std::min(level + 2, 6) - 1);
        if (!eyes.waitFor(
                [&](const Image& s) { return isFullBoard(game.readBoard(s, sets[set].tiles), last); },
                seen)) {
          mismatch("the cleared board did not move on to the next level", "");
        }
        loadIntoModel(game.readBoard(seen, sets[set].tiles));
        if (gameOver()) {
          closeEndOfGameDialogs();  // a deal without a move
        }
      } else {
        // A removal that leaves tiles but no move ends the game, so its dialogs are closed before
        // the board is compared.
        if (removed > 0 && gameOver()) {
          closeEndOfGameDialogs();
        }
        if (removed == 0) {
          // Nothing may change: give the game time to get it wrong.
          std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        if (!eyes.waitFor([&](const Image& s) { return game.readBoard(s, sets[set].tiles) == expected; },
                          seen)) {
          mismatch("board press", "pressed row " + std::to_string(row) + ", column " +
                                      std::to_string(column) + "; expected\n" + text(expected) + "seen\n" +
                                      text(game.readBoard(seen, sets[set].tiles)));
        }
      }
    } else if (kind < 77) {
      ++newGames;
      // The new deal must differ from the board before it, so a click that changed nothing is
      // reported.
      const SeenBoard before = boardFromModel();
      // Clicks at a random point inside the new game button: 10 to 67 pixels right of NewGameX and
      // 5 to 32 pixels below rowTop.
      click(NewGameX + 10 + pick(58), rowTop + 5 + pick(28));
      if (!eyes.waitFor(
              [&](const Image& s) {
                const SeenBoard now = game.readBoard(s, sets[set].tiles);
                return now != before && isFullBoard(now);
              },
              seen)) {
        mismatch("new game", "no fresh level-one board\n");
      }
      level = 1;
      loadIntoModel(game.readBoard(seen, sets[set].tiles));
    } else if (kind < 87) {
      ++switches;
      // The expected state flips before the click, and the icon drawn must then equal the bitmap
      // of the new state.
      sound = !sound;
      click(SoundIconX + 5 + pick(cell - 10), rowTop + 5 + pick(cell - 10));
      if (!eyes.waitFor([&](const Image& s) { return soundIcon(s, rowTop) == (sound ? soundOn : soundOff); },
                        seen)) {
        mismatch("sound button",
                 std::string("the icon does not show the sound ") + (sound ? "on\n" : "off\n"));
      }
    } else {
      ++tileSets;
      // The pick may repeat the current set. Either way the layout is unchanged, so the screen is
      // compared with the model drawn in the new set's tiles.
      set = pick(static_cast<int>(sets.size()));
      const SeenBoard expected = boardFromModel();
      eyes.keys(sets[set].keys);
      if (!eyes.waitFor([&](const Image& s) { return game.readBoard(s, sets[set].tiles) == expected; },
                        seen)) {
        mismatch("tile set", std::string("the board is not shown in ") + sets[set].keys + "'s tiles\n");
      }
    }
    ++done;
    // The game is checked after every action. Once it has exited, the loop stops and the run
    // counts as crashed.
    if (!game.process().running()) {
      crashed = true;
      break;
    }
    // Memory is sampled at most once per --sample-seconds, and the highest reading is kept.
    if (Clock::now() >= nextSample) {
      endKiB = residentKiB(game.process().pid());
      maxKiB = std::max(maxKiB, endKiB);
      nextSample = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(options.sampleSeconds));
    }
  }
  const double seconds = elapsed();
  if (!crashed) {
    endKiB = residentKiB(game.process().pid());
    maxKiB = std::max(maxKiB, endKiB);
  }

  // Exit through the menu: the orderly end, where the sanitizers make their last checks.
  std::optional<int> status;
  if (!crashed) {
    // Alt+O then x quits through the menu, with up to 30 s for the sanitizers' checks at exit. A
    // crashed game gets only 1 s for its status to be collected.
    eyes.keys("alt+o x");
    status = game.process().waitFor(std::chrono::seconds(30));
  } else {
    status = game.process().waitFor(std::chrono::seconds(1));
  }
  const std::string output = game.output();
  // Reports are counted by the text each sanitizer's report carries; UndefinedBehaviorSanitizer's
  // contain "runtime error:".
  const int reports = countOf(output, "ERROR: AddressSanitizer") + countOf(output, "ERROR: LeakSanitizer") +
                      countOf(output, "runtime error:");

  std::printf(
      "soak: seed %u, %ld actions in %.1f s, %.1f actions/s (%ld board presses, %ld new games, %ld sound "
      "switches, %ld tile sets)\n",
      options.seed, done, seconds, seconds > 0 ? done / seconds : 0.0, presses, newGames, switches, tileSets);
  std::printf("soak: games ended (name dialog and table closed with Esc) %ld\n", gameEnds);
  std::printf("soak: mismatches %ld\n", mismatches);
  std::printf("soak: RSS start %.1f MB, max %.1f MB, end %.1f MB\n", megabytes(startKiB), megabytes(maxKiB),
              megabytes(endKiB));
  std::printf("soak: crashes %d, sanitizer reports %d, exit status %s\n", crashed ? 1 : 0, reports,
              status ? std::to_string(*status).c_str() : "none (still running)");
  if (crashed || reports > 0) {
    std::printf("soak: the game said:\n%s\n", output.c_str());
  }
  // The run passes only with exit status 0. An empty status, from a game still running, compares
  // unequal to 0 and so fails the run.
  return mismatches == 0 && !crashed && reports == 0 && status == 0 ? 0 : 1;
}
