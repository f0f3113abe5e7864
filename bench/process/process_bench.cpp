// Whole-process figures of the real game on a virtual X screen: start-up to the first frame with tiles,
// resident memory, processor time at rest with the music on and off, and a click to the changed frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "Game.h"
#include "model/Board.h"

using Clock = std::chrono::steady_clock;
using e2e::Image;

namespace {

constexpr int MenuStrip = 20;

// A window that is not mapped yet answers XGetImage with an error; that only means "not yet".
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The top-level window titled "Brixel", or 0.
Window FindGameWindow(Display* display) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && found == 0; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
        found = std::strcmp(name, "Brixel") == 0 ? children[i] : 0;
        XFree(name);
      }
    }
    XFree(children);
  }
  return found;
}

Image Grab(Display* display, Window window, int x, int y, int w, int h) {
  Image image;
  XImage* shot = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
  if (shot == nullptr) {
    return image;
  }
  image.width = w;
  image.height = h;
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      image.pixels.push_back(XGetPixel(shot, column, row) & 0xFFFFFF);
    }
  }
  XDestroyImage(shot);
  return image;
}

// Whether every cell centre of the 48 px board shows something other than white: a dealt board on screen.
bool BoardOnScreen(Display* display, Window window) {
  const Image board = Grab(display, window, 0, MenuStrip, 864, 576);
  if (board.empty()) {
    return false;
  }
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 18; ++c) {
      if (board.at(c * 48 + 24, r * 48 + 24) == 0xFFFFFF) {
        return false;
      }
    }
  }
  return true;
}

// Processor time (user + system) the process has used so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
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
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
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

// A real left click: the pointer moves there (the game learns the position from the motion), then the button.
void Click(Display* display, Window window, int x, int y) {
  XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
  XSync(display, False);
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  }
  XFlush(display);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void Report(const char* what, double value, const char* unit, const char* target) {
  std::printf("%-44s %10.3f %-4s (target %s)\n", what, value, unit, target);
}

}  // namespace

int main() {
  if (!e2e::haveProgram("Xvfb")) {
    std::printf("skipped: Xvfb is not installed\n");
    return 0;
  }
  e2e::Desktop desktop;
  if (!desktop.ok()) {
    std::fprintf(stderr, "Xvfb would not start\n");
    return 1;
  }
  Display* display = XOpenDisplay(desktop.display().c_str());
  if (display == nullptr) {
    std::fprintf(stderr, "cannot reach %s\n", desktop.display().c_str());
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);

  // Floor for start-up: starting and ending a program that does nothing.
  const auto floorStart = Clock::now();
  e2e::runCapture({"/bin/true"}, {});
  const double execFloor = Milliseconds(Clock::now() - floorStart);

  const std::string folder = e2e::Game::runDirectory().string();
  const auto launched = Clock::now();
  e2e::Process game({{folder + "/brixel"},
                     {desktop.environment(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"},
                     folder,
                     "/dev/null",
                     ""});
  Window window = 0;
  while (Clock::now() - launched < std::chrono::seconds(20) &&
         (window == 0 || !BoardOnScreen(display, window))) {
    window = window != 0 ? window : FindGameWindow(display);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  if (window == 0) {
    std::fprintf(stderr, "the game showed no board within 20 s\n");
    return 1;
  }
  const double firstFrame = Milliseconds(Clock::now() - launched);

  std::this_thread::sleep_for(std::chrono::seconds(3) - (Clock::now() - launched));
  const long rss = ResidentKilobytes(game.pid());

  auto idleCpu = [&](int seconds) {
    const double before = CpuSeconds(game.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 100.0 * (CpuSeconds(game.pid()) - before) / seconds;
  };
  const double cpuSoundOn = idleCpu(10);
  Click(display, window, 400 + 24, MenuStrip + 586 + 24);  // the sound button: music off
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double cpuSoundOff = idleCpu(10);

  // Click to frame: presses on removable groups, timed until their cell on screen changes.
  e2e::TilePictures tiles = e2e::sphereTiles();
  std::vector<double> clickTimes;
  for (int sample = 0; sample < 10; ++sample) {
    const Image shot = Grab(display, window, 0, 0, 865, 665);
    Board.Resize(12, 18);
    for (int r = 0; r < 12; ++r) {
      for (int c = 0; c < 18; ++c) {
        const Image cell = shot.crop(c * 48, MenuStrip + (11 - r) * 48, 48, 48);
        char code = '0';
        for (const auto& [k, picture] : tiles.byCode) {
          code = cell == picture ? k : code;
        }
        Board[r][c] = code;
      }
    }
    std::optional<std::pair<int, int>> target;
    for (int r = 0; r < 12 && !target; ++r) {
      for (int c = 0; c < 18 && !target; ++c) {
        if (HasSameNeighbour(r, c))
          target = {{r, c}};
      }
    }
    if (!target) {
      break;
    }
    const int x = target->second * 48 + 24, y = MenuStrip + (11 - target->first) * 48 + 24;
    const Image before = Grab(display, window, x - 24, y - 24, 48, 48);
    const auto pressed = Clock::now();
    Click(display, window, x, y);
    while (Grab(display, window, x - 24, y - 24, 48, 48) == before &&
           Clock::now() - pressed < std::chrono::seconds(2)) {
    }
    clickTimes.push_back(Milliseconds(Clock::now() - pressed));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  std::printf("Brixel whole-process figures (Xvfb %s)\n", desktop.display().c_str());
  Report("start to first frame with tiles", firstFrame, "ms", "< 150 ms");
  Report("  floor: exec of /bin/true", execFloor, "ms", "-");
  Report("resident memory after 3 s", rss / 1024.0, "MB", "< 40 MB");
  Report("processor at rest, music on", cpuSoundOn, "%", "< 2 %");
  Report("processor at rest, music off", cpuSoundOff, "%", "< 0.5 %");
  Report("click to changed frame (median of 10)", Median(clickTimes), "ms", "< 5 ms");

  game.signal(SIGTERM);
  game.waitFor(std::chrono::seconds(5));
  XCloseDisplay(display);
  return 0;
}
