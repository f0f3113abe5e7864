// Whole-process figures of the real game on a virtual X screen, each beside the same work done by the least
// program that can do it: start-up to the first frame, resident memory and a click to a changed frame beside
// a bare SDL window (bench/window/bare_window.cpp); processor time at rest with the music on beside mixing
// the same music here, and with the music off beside the bare window at rest; and, music off, while a speed
// game's clock runs, beside a process that sleeps a second at a time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glob.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "Game.h"
#include "model/Board.h"
#include "platform/sound/song.h"

using Clock = std::chrono::steady_clock;
using e2e::Image;

namespace {

constexpr int MenuStrip = 20;
constexpr int ButtonRowTop = 586;
constexpr int SoundIconX = 400;
constexpr int SpeedGameX = 120;  // the speed-game button, 90 px wide
constexpr int NoticeX = 470;     // the line and the speed game's clock, right of the sound icon
constexpr std::uint32_t CoverGrey = 0xC0C0C0;
constexpr int StartRuns = 21;  // of each program, alternating
constexpr int ClickSamples = 10;
constexpr int IdleSeconds = 10;
constexpr std::uint32_t BareLight = 0x4080C0;

// A window that is not mapped yet answers XGetImage with an error; that only means "not yet".
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Fail(const std::string& why) {
  std::fprintf(stderr, "process_bench: %s\n", why.c_str());
  std::exit(1);
}

// A small part of a window's pixels; empty while the window cannot be read.
Image Grab(Display* display, Window window, int x, int y, int w, int h) {
  Image image;
  XImage* shot = XGetImage(display, window, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (shot == nullptr) {
    return image;
  }
  image.width = w;
  image.height = h;
  image.pixels.reserve(std::size_t(w) * std::size_t(h));
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      image.pixels.push_back(std::uint32_t(XGetPixel(shot, column, row)) & 0xFFFFFF);
    }
  }
  XDestroyImage(shot);
  return image;
}

void Pause(std::chrono::microseconds how_long) {
  std::this_thread::sleep_for(how_long);
}

// Processor time (user + system, every thread, in clock ticks) the process has used so far.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) {
    return -1;
  }
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14)
      utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A program on the virtual screen, from its exec to its first frame.
struct Launched {
  std::unique_ptr<e2e::Process> process;
  Window window = 0;
  double firstFrameMs = 0;
};

// What a program's first frame must show, read in small grabs of its window.
using FrameCheck = std::function<bool(Display*, Window)>;

class Watcher {
 public:
  explicit Watcher(Display* display) : display_(display) {
    // New top-level windows are announced by the server (MapNotify), so nothing polls the window tree.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }

  // Starts `argv` and times it from just before the exec to the moment `firstFrame` holds in its mapped
  // window titled `title`. Between looks the benchmark sleeps, so it does not compete with the program.
  Launched Launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  const std::string& folder, const char* title, const FrameCheck& firstFrame) {
    Drain();
    Launched run;
    const auto started = Clock::now();
    run.process =
        std::make_unique<e2e::Process>(e2e::SpawnOptions{argv, environment, folder, "/dev/null", ""});
    while (Clock::now() - started < std::chrono::seconds(20)) {
      while (run.window == 0 && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && HasTitle(event.xmap.window, title)) {
          run.window = event.xmap.window;
        }
      }
      if (run.window != 0 && firstFrame(display_, run.window)) {
        run.firstFrameMs = Milliseconds(Clock::now() - started);
        return run;
      }
      if (!run.process->running()) {
        Fail(argv[0] + " ended before its first frame");
      }
      Pause(std::chrono::microseconds(500));
    }
    Fail(argv[0] + " showed no first frame within 20 s");
    return run;
  }

  static void End(Launched& run) {
    run.process->signal(SIGTERM);
    if (!run.process->waitFor(std::chrono::seconds(5))) {
      Fail("a program did not end on SIGTERM");
    }
  }

  // A real left click: the pointer moves there (the program learns the position from the motion), then the
  // button.
  void Click(Window window, int x, int y) {
    XWarpPointer(display_, None, window, 0, 0, 0, 0, x, y);
    XSync(display_, False);
    for (int type : {ButtonPress, ButtonRelease}) {
      XEvent event{};
      event.xbutton.type = type;
      event.xbutton.display = display_;
      event.xbutton.window = window;
      event.xbutton.root = DefaultRootWindow(display_);
      event.xbutton.x = x;
      event.xbutton.y = y;
      event.xbutton.button = Button1;
      event.xbutton.same_screen = True;
      event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
      XSendEvent(display_, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XFlush(display_);
  }

  // Clicks at (x, y) and times until the w x h grab at (gx, gy) differs from before; nothing for a click that
  // changed nothing within 2 s.
  // A key pressed and let go in the window, as the desktop delivers it.
  void Key(Window window, KeySym key) {
    for (int type : {KeyPress, KeyRelease}) {
      XEvent event{};
      event.xkey.type = type;
      event.xkey.display = display_;
      event.xkey.window = window;
      event.xkey.root = DefaultRootWindow(display_);
      event.xkey.keycode = XKeysymToKeycode(display_, key);
      event.xkey.same_screen = True;
      XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display_);
  }

  // From a key to the first frame where the grabbed area differs.
  std::optional<double> KeyToChange(Window window, KeySym key, int gx, int gy, int w, int h) {
    const Image before = Grab(display_, window, gx, gy, w, h);
    const auto pressed = Clock::now();
    Key(window, key);
    while (Clock::now() - pressed < std::chrono::seconds(2)) {
      if (Grab(display_, window, gx, gy, w, h) != before) {
        return Milliseconds(Clock::now() - pressed);
      }
      Pause(std::chrono::microseconds(200));
    }
    return std::nullopt;
  }

  std::optional<double> ClickToChange(Window window, int x, int y, int gx, int gy, int w, int h) {
    const Image before = Grab(display_, window, gx, gy, w, h);
    const auto pressed = Clock::now();
    Click(window, x, y);
    while (Clock::now() - pressed < std::chrono::seconds(2)) {
      if (Grab(display_, window, gx, gy, w, h) != before) {
        return Milliseconds(Clock::now() - pressed);
      }
      Pause(std::chrono::microseconds(200));
    }
    return std::nullopt;
  }

  Display* display() const { return display_; }

 private:
  void Drain() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  bool HasTitle(Window window, const char* title) {
    char* name = nullptr;
    bool same = false;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
      same = std::strcmp(name, title) == 0;
      XFree(name);
    }
    return same;
  }

  Display* display_;
};

// One number from every thread's file under /proc/<pid>/task/<tid>/, by thread: the first word of `file`, or
// the value of its line that starts with `field` (a name followed by a colon).
using ByThread = std::map<std::string, long long>;
ByThread ReadEachThread(pid_t pid, const char* file, const char* field) {
  glob_t found{};
  const std::string pattern = "/proc/" + std::to_string(pid) + "/task/*/" + file;
  ByThread values;
  if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
    for (std::size_t i = 0; i < found.gl_pathc; ++i) {
      const std::string path = found.gl_pathv[i];
      std::ifstream in(path);
      std::string line, word;
      while (std::getline(in, line)) {
        std::istringstream words(line);
        if (field == nullptr || line.rfind(field, 0) == 0) {
          if (field != nullptr) {
            words >> word;
          }
          if (words >> word) {
            values[path.substr(0, path.rfind('/'))] = std::stoll(word);
          }
          break;
        }
      }
    }
  }
  globfree(&found);
  return values;
}

// What the threads alive at the end added since `before`; a thread that ended meanwhile takes its share
// with it (the figure is then a little low, never negative), one that started counts whole.
long long GrowthSince(const ByThread& before, const ByThread& after) {
  long long sum = 0;
  for (const auto& [thread, value] : after) {
    const auto old = before.find(thread);
    sum += value - (old != before.end() ? old->second : 0);
  }
  return sum;
}

// Processor time of each thread in ns (schedstat is exact, where clock ticks are 10 ms), and how often each
// went to sleep of its own accord, each sleep ending in a wake-up.
ByThread CpuNanoseconds(pid_t pid) {
  return ReadEachThread(pid, "schedstat", nullptr);
}
ByThread Wakeups(pid_t pid) {
  return ReadEachThread(pid, "status", "voluntary_ctxt_switches:");
}

// Processor use of a process over IdleSeconds: in clock ticks (the figure's resolution is one tick), in
// exact nanoseconds, and wake-ups a second.
struct Idle {
  long ticks = 0;
  double percent = 0;
  double exactPercent = 0;
  double wakeupsPerSecond = 0;
};
// Several processes measured over the same seconds, so they share the machine's load.
std::vector<Idle> IdleCpuOf(const std::vector<pid_t>& pids) {
  std::vector<long> ticks;
  std::vector<ByThread> ns, wakes;
  for (pid_t pid : pids) {
    ticks.push_back(CpuTicks(pid));
    ns.push_back(CpuNanoseconds(pid));
    wakes.push_back(Wakeups(pid));
  }
  std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds));
  std::vector<Idle> idle;
  for (std::size_t i = 0; i < pids.size(); ++i) {
    Idle one;
    one.ticks = CpuTicks(pids[i]) - ticks[i];
    one.percent = 100.0 * double(one.ticks) / double(sysconf(_SC_CLK_TCK)) / IdleSeconds;
    one.exactPercent = 100.0 * double(GrowthSince(ns[i], CpuNanoseconds(pids[i]))) / 1e9 / IdleSeconds;
    one.wakeupsPerSecond = double(GrowthSince(wakes[i], Wakeups(pids[i]))) / IdleSeconds;
    idle.push_back(one);
  }
  return idle;
}
Idle IdleCpu(pid_t pid) {
  return IdleCpuOf({pid})[0];
}

// The floor of a clock ticking once a second: a process that does nothing but sleep a second at a time.
pid_t StartSleeper() {
  const pid_t pid = fork();
  if (pid == 0) {
    for (;;) {
      sleep(1);
    }
  }
  return pid;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The floor of playing the music at rest: mixing the same module, as the audio thread does, for the same
// seconds of sound, here; in % of one core.
double MixingPercent(const std::string& module) {
  int error = 0;
  FMUSIC_MODULE* song = brixel::sound::load_song_file(module.c_str(), &error);
  if (song == nullptr) {
    Fail("cannot load " + module + " for the mixing floor");
  }
  constexpr int Rate = 44100;
  constexpr std::size_t Block = 1024;
  std::vector<std::int16_t> out(Block * 2);
  const double start = ThreadSeconds();
  for (std::size_t done = 0; done < std::size_t(Rate) * IdleSeconds; done += Block) {
    brixel::sound::mix_into(song, Rate, out.data(), Block);
  }
  const double used = ThreadSeconds() - start;
  brixel::sound::destroy_song(song);
  return 100.0 * used / IdleSeconds;
}

// One line: the figure, its floor, and the ratio.
void Report(const char* what, double value, const char* unit, const char* floorName, double floor,
            const char* target) {
  char ratio[32] = "n/a (floor 0)";
  if (floor > 0) {
    std::snprintf(ratio, sizeof ratio, "%.2f", value / floor);
  }
  std::printf("%-36s %9.3f %-3s | floor %-36s %9.3f %-3s | ratio %-13s | target %s\n", what, value, unit,
              floorName, floor, unit, ratio, target);
}

std::string IdleNote(const Idle& idle) {
  char text[128];
  std::snprintf(text, sizeof text, "  (%ld ticks of %.0f ms in %d s: resolution %.2f %%)", idle.ticks,
                1000.0 / double(sysconf(_SC_CLK_TCK)), IdleSeconds,
                100.0 / double(sysconf(_SC_CLK_TCK)) / IdleSeconds);
  return text;
}

// Reads the board the screen shows into the model's Board, each cell matched against the tile pictures by its
// inside (`inset` pixels in from each side, which the keyboard cursor's outline leaves alone), and returns
// the first removable group from the bottom-left, if any.
std::optional<std::pair<int, int>> FirstGroupOnScreen(const Image& shot, const e2e::TilePictures& tiles,
                                                      int inset) {
  const int side = 48 - 2 * inset;
  Board.Resize(12, 18);
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 18; ++c) {
      const Image cell = shot.crop(c * 48 + inset, (11 - r) * 48 + inset, side, side);
      char code = '0';
      for (const auto& [k, picture] : tiles.byCode) {
        code = cell == picture.crop(inset, inset, side, side) ? k : code;
      }
      Board[r][c] = code;
    }
  }
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 18; ++c) {
      if (HasSameNeighbour(r, c)) {
        return std::pair{r, c};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

int main() {
  if (!e2e::haveProgram("Xvfb")) {
    Fail("Xvfb is not installed");
  }
  const std::string folder = std::filesystem::absolute(e2e::Game::runDirectory()).string();
  const std::string bare = BRIXEL_BARE_WINDOW;
  for (const std::string& file : {folder + "/brixel", folder + "/music.mod", bare}) {
    if (access(file.c_str(), R_OK) != 0) {
      Fail(file + " is not built (set BRIXEL_RUN_DIR to the run folder)");
    }
  }
  e2e::Desktop desktop;
  if (!desktop.ok()) {
    Fail("Xvfb would not start");
  }
  Display* display = XOpenDisplay(desktop.display().c_str());
  if (display == nullptr) {
    Fail("cannot reach " + desktop.display());
  }
  XSetErrorHandler(IgnoreXErrors);
  Watcher screen(display);

  const e2e::TilePictures tiles = e2e::sphereTiles();
  const Image soundOn = e2e::readBmp24(folder + "/soundon.bmp");
  const Image soundOff = e2e::readBmp24(folder + "/soundoff.bmp");
  if (tiles.byCode.at('a').empty() || soundOn.empty() || soundOff.empty()) {
    Fail("cannot read the pictures in " + folder);
  }
  auto isTile = [&](const Image& cell) {
    return std::any_of(tiles.byCode.begin(), tiles.byCode.end(),
                       [&](const auto& entry) { return entry.second == cell; });
  };
  // The middle 8 x 8 of each tile picture: the size of grab the bare window's check makes.
  std::vector<Image> tileCentres;
  for (const auto& entry : tiles.byCode) {
    tileCentres.push_back(entry.second.crop(20, 20, 8, 8));
  }
  // The game's first frame: the four corner cells and a middle one each show a tile picture. Until the middle
  // cell's centre shows one, a look costs one small grab, as the bare window's does, so the benchmark loads
  // the X server no more while one program starts than while the other does.
  const FrameCheck gameFrame = [&](Display* d, Window w) {
    const Image centre = Grab(d, w, 9 * 48 + 20, MenuStrip + 6 * 48 + 20, 8, 8);
    if (std::find(tileCentres.begin(), tileCentres.end(), centre) == tileCentres.end()) {
      return false;
    }
    constexpr std::array<std::pair<int, int>, 5> cells{{{0, 0}, {0, 17}, {11, 0}, {11, 17}, {6, 9}}};
    for (const auto& [row, column] : cells) {
      if (!isTile(Grab(d, w, column * 48, MenuStrip + row * 48, 48, 48))) {
        return false;
      }
    }
    return true;
  };
  const FrameCheck bareFrame = [](Display* d, Window w) {
    const Image middle = Grab(d, w, 428, 328, 8, 8);
    return !middle.empty() && std::all_of(middle.pixels.begin(), middle.pixels.end(),
                                          [](std::uint32_t p) { return p == BareLight; });
  };
  // Both run with the desktop's private home: the game's font cache there is made by the unmeasured first
  // run.
  std::vector<std::string> gameEnvironment = desktop.environment();
  gameEnvironment.insert(gameEnvironment.end(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"});
  auto launchGame = [&] {
    return screen.Launch({folder + "/brixel"}, gameEnvironment, folder, "Brixel", gameFrame);
  };
  auto launchBare = [&] {
    return screen.Launch({bare}, desktop.environment(), "", "bare window", bareFrame);
  };

  // Start-up: alternating runs, after one unmeasured run of each (the first exec reads the files from disk).
  std::vector<double> gameStarts, bareStarts;
  for (int run = -1; run < StartRuns; ++run) {
    Launched b = launchBare();
    Watcher::End(b);
    Launched g = launchGame();
    Watcher::End(g);
    if (run >= 0) {
      bareStarts.push_back(b.firstFrameMs);
      gameStarts.push_back(g.firstFrameMs);
    }
  }

  // The bare window at rest and under clicks: the floors of memory, idle processor and click to frame.
  Launched b = launchBare();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long bareRss = ResidentKilobytes(b.process->pid());
  const Idle bareIdle = IdleCpu(b.process->pid());
  std::vector<double> bareClicks;
  for (int sample = 0; sample < ClickSamples; ++sample) {
    const auto took = screen.ClickToChange(b.window, 432, 332, 428, 328, 8, 8);
    if (!took) {
      Fail("a click on the bare window changed nothing within 2 s");
    }
    bareClicks.push_back(*took);
    Pause(std::chrono::milliseconds(100));
  }
  Watcher::End(b);

  // The game at rest with the music on, then off (its sound icon says which), then under clicks.
  Launched g = launchGame();
  const pid_t pid = g.process->pid();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long gameRss = ResidentKilobytes(pid);
  if (Grab(display, g.window, SoundIconX, MenuStrip + ButtonRowTop, 48, 48) != soundOn) {
    Fail("the game started with its sound icon off: no music to measure");
  }
  const Idle musicOn = IdleCpu(pid);
  if (!screen.ClickToChange(g.window, SoundIconX + 24, MenuStrip + ButtonRowTop + 24, SoundIconX,
                            MenuStrip + ButtonRowTop, 48, 48) ||
      Grab(display, g.window, SoundIconX, MenuStrip + ButtonRowTop, 48, 48) != soundOff) {
    Fail("a click on the sound icon did not switch the music off");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Idle musicOff = IdleCpu(pid);
  const double mixing = MixingPercent(folder + "/music.mod");

  // Click to frame: presses on removable groups, timed until their cell on screen changes.
  std::vector<double> gameClicks;
  for (int sample = 0; sample < ClickSamples; ++sample) {
    const std::optional<std::pair<int, int>> target =
        FirstGroupOnScreen(Grab(display, g.window, 0, MenuStrip, 864, 576), tiles, 0);
    if (!target) {
      Fail("the board on screen has no removable group left to click");
    }
    const int x = target->second * 48, y = MenuStrip + (11 - target->first) * 48;
    const auto took = screen.ClickToChange(g.window, x + 24, y + 24, x, y, 48, 48);
    if (!took) {
      Fail("a click on a removable group changed nothing within 2 s");
    }
    gameClicks.push_back(*took);
    Pause(std::chrono::milliseconds(100));
  }

  // Keys: the first shows the cursor; then Right and Left move it (timed until the cells it leaves and enters
  // change), and Space removes the group under it once it stands on one (timed until its cell changes).
  std::vector<double> cursorKeys;
  std::vector<double> removalKeys;
  XWarpPointer(display, None, g.window, 0, 0, 0, 0, 700, MenuStrip + ButtonRowTop + 20);  // off the board
  XSync(display, False);
  if (!screen.KeyToChange(g.window, XK_Left, 0, MenuStrip, 864, 576)) {
    Fail("the first key showed no cursor");
  }
  // To the bottom-left cell; then back and forth between it and its right neighbour, the two cells grabbed.
  for (int step = 0; step < 18; ++step)
    screen.Key(g.window, XK_Left);
  for (int step = 0; step < 12; ++step)
    screen.Key(g.window, XK_Down);
  Pause(std::chrono::milliseconds(300));
  for (int sample = 0; sample < ClickSamples; ++sample) {
    const KeySym key = sample % 2 == 0 ? XK_Right : XK_Left;
    const auto took = screen.KeyToChange(g.window, key, 0, MenuStrip + 11 * 48, 96, 48);
    if (!took) {
      Fail("an arrow key moved no cursor within 2 s");
    }
    cursorKeys.push_back(*took);
    Pause(std::chrono::milliseconds(100));
  }
  for (int sample = 0; sample < ClickSamples; ++sample) {
    // The cursor starts at the bottom-left: each sample walks it there and to the first group on screen.
    for (int step = 0; step < 18; ++step)
      screen.Key(g.window, XK_Left);
    for (int step = 0; step < 12; ++step)
      screen.Key(g.window, XK_Down);
    Pause(std::chrono::milliseconds(300));
    const std::optional<std::pair<int, int>> target =
        FirstGroupOnScreen(Grab(display, g.window, 0, MenuStrip, 864, 576), tiles, 3);
    if (!target) {
      Fail("the board on screen has no removable group left for a key");
    }
    for (int step = 0; step < target->first; ++step)
      screen.Key(g.window, XK_Up);
    for (int step = 0; step < target->second; ++step)
      screen.Key(g.window, XK_Right);
    Pause(std::chrono::milliseconds(300));
    const int x = target->second * 48, y = MenuStrip + (11 - target->first) * 48;
    const auto took = screen.KeyToChange(g.window, XK_space, x + 8, y + 8, 32, 32);
    if (!took) {
      Fail("Space on a removable group changed nothing within 2 s");
    }
    removalKeys.push_back(*took);
    Pause(std::chrono::milliseconds(100));
  }
  // At rest with the cursor shown and the pointer still, music off.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Idle cursorIdle = IdleCpu(pid);

  // A speed game's clock running, music still off: the speed-game button deals a covered board, a press on
  // the board starts the clock. Measured beside a process that sleeps a second at a time.
  if (!screen.ClickToChange(g.window, SpeedGameX + 45, MenuStrip + ButtonRowTop + 19, 0, MenuStrip, 48, 48) ||
      Grab(display, g.window, 24, MenuStrip + 24, 1, 1).pixels.at(0) != CoverGrey) {
    Fail("the speed-game button did not deal a covered board");
  }
  if (!screen.ClickToChange(g.window, 300, MenuStrip + 300, 24, MenuStrip + 24, 1, 1)) {
    Fail("a press on the covered board did not start the speed game");
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Image clockBefore = Grab(display, g.window, NoticeX, MenuStrip + ButtonRowTop, 120, 40);
  const pid_t sleeper = StartSleeper();
  const std::vector<Idle> clockRuns = IdleCpuOf({pid, sleeper});
  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);
  if (Grab(display, g.window, NoticeX, MenuStrip + ButtonRowTop, 120, 40) == clockBefore) {
    Fail("the speed game's clock did not move in " + std::to_string(IdleSeconds) + " s");
  }
  Watcher::End(g);
  XCloseDisplay(display);

  std::printf("Brixel whole-process figures (Xvfb %s); the floors are measured in this same run\n",
              desktop.display().c_str());
  const double gameStart = Median(gameStarts), bareStart = Median(bareStarts);
  char startName[64];
  std::snprintf(startName, sizeof startName, "exec to first frame (median of %d)", StartRuns);
  Report(startName, gameStart, "ms", "bare SDL window, exec to its frame", bareStart, "ratio <= 1.2");
  Report("resident memory after 3 s", double(gameRss) / 1024.0, "MB", "bare SDL window after 3 s",
         double(bareRss) / 1024.0, "< 40 MB");
  Report("processor at rest, music on", musicOn.percent, "%", "mixing the same music here", mixing, "< 2 %");
  std::printf("%s\n", IdleNote(musicOn).c_str());
  Report("processor at rest, music off", musicOff.percent, "%", "bare SDL window at rest", bareIdle.percent,
         "< 0.5 %");
  std::printf("%s; floor %s\n", IdleNote(musicOff).c_str(), IdleNote(bareIdle).c_str() + 2);
  std::printf(
      "  the same, exact (schedstat): game %.4f %% and %.1f wake-ups/s; bare window %.4f %% and %.1f/s\n",
      musicOff.exactPercent, musicOff.wakeupsPerSecond, bareIdle.exactPercent, bareIdle.wakeupsPerSecond);
  Report("speed game's clock running, music off", clockRuns[0].exactPercent, "%",
         "a process sleeping 1 s at a time", clockRuns[1].exactPercent, "<= 0.1 %");
  std::printf(
      "  wake-ups a second: game %.1f, sleeping process %.1f; the bare window at rest above: %.4f %%\n",
      clockRuns[0].wakeupsPerSecond, clockRuns[1].wakeupsPerSecond, bareIdle.exactPercent);
  char clickName[64];
  std::snprintf(clickName, sizeof clickName, "click to changed frame (median of %d)", ClickSamples);
  Report(clickName, Median(gameClicks), "ms", "bare SDL window, click to refill", Median(bareClicks),
         "< 5 ms");
  std::snprintf(clickName, sizeof clickName, "arrow key to cursor's frame (median of %d)", ClickSamples);
  Report(clickName, Median(cursorKeys), "ms", "bare SDL window, click to refill (one present)",
         Median(bareClicks), "< 16 ms");
  std::snprintf(clickName, sizeof clickName, "Space to removal's frame (median of %d)", ClickSamples);
  Report(clickName, Median(removalKeys), "ms", "bare SDL window, click to refill (one present)",
         Median(bareClicks), "< 16 ms");
  Report("processor at rest, cursor shown, pointer still", cursorIdle.exactPercent, "%",
         "bare SDL window at rest", bareIdle.exactPercent, "0.00 %, no wake-ups");
  std::printf("  wake-ups a second: game %.1f, bare window %.1f\n", cursorIdle.wakeupsPerSecond,
              bareIdle.wakeupsPerSecond);
  std::printf("start-up runs, game: ");
  for (double ms : gameStarts) {
    std::printf("%.1f ", ms);
  }
  std::printf("ms; bare window: ");
  for (double ms : bareStarts) {
    std::printf("%.1f ", ms);
  }
  std::printf("ms\n");
  return 0;
}
