// How long the real game takes to end once the desktop asks it to close, beside a bare SDL window asked the
// same (bench/window/bare_window.cpp): the close a window manager makes (WM_DELETE_WINDOW) sent to each in
// turn on a virtual X screen, timed from the request to the process's exit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "Game.h"
#include "Process.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int Runs = 15;  // of each program, alternating

void Fail(const std::string& why) {
  std::fprintf(stderr, "close_bench: %s\n", why.c_str());
  std::exit(1);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What a window manager sends when the player closes a window: WM_PROTOCOLS with WM_DELETE_WINDOW.
void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

struct Closed {
  double ms = 0;
  int status = -1;
};

// Starts the program, lets it come to rest, asks its window to close and times the way to its exit.
Closed CloseOne(const e2e::Desktop& desktop, Display* display, const std::vector<std::string>& argv,
                const std::vector<std::string>& environment, const std::string& folder,
                const std::string& title) {
  e2e::Process process(e2e::SpawnOptions{argv, environment, folder, "/dev/null", ""});
  const std::string id = desktop.waitForWindow(title);
  if (id.empty()) {
    Fail(argv[0] + " showed no window titled \"" + title + "\"");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const auto asked = Clock::now();
  AskToClose(display, static_cast<Window>(std::stoul(id)));
  while (process.running()) {
    if (Clock::now() - asked > std::chrono::seconds(10)) {
      Fail(argv[0] + " did not end within 10 s of the close request");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  Closed closed;
  closed.ms = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
  closed.status = process.waitFor(std::chrono::milliseconds(0)).value_or(-1);
  return closed;
}

}  // namespace

int main() {
  if (!e2e::haveProgram("Xvfb") || !e2e::haveProgram("xdotool")) {
    Fail("Xvfb and xdotool are needed");
  }
  const std::string folder = std::filesystem::absolute(e2e::Game::runDirectory()).string();
  const std::string bare = BRIXEL_BARE_WINDOW;
  for (const std::string& file : {folder + "/brixel", bare}) {
    if (access(file.c_str(), X_OK) != 0) {
      Fail(file + " is not built (set BRIXEL_RUN_DIR to the run folder)");
    }
  }
  e2e::Desktop desktop;
  Display* display = desktop.ok() ? XOpenDisplay(desktop.display().c_str()) : nullptr;
  if (display == nullptr) {
    Fail("Xvfb would not start");
  }
  // The game with its music playing (SDL's dummy output), as a player leaves it.
  std::vector<std::string> gameEnvironment = desktop.environment();
  gameEnvironment.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<double> game, floor;
  int unclean = 0;
  for (int run = -1; run < Runs; ++run) {
    const Closed b = CloseOne(desktop, display, {bare}, {desktop.environment()}, "", "bare window");
    const Closed g = CloseOne(desktop, display, {folder + "/brixel"}, gameEnvironment, folder, "Brixel");
    unclean += g.status != 0 ? 1 : 0;
    if (run >= 0) {  // the first of each reads its files from disk
      floor.push_back(b.ms);
      game.push_back(g.ms);
    }
  }
  XCloseDisplay(display);
  const double value = Median(game), base = Median(floor);
  std::printf("Brixel close to exit (Xvfb %s); the floor is measured in this same run\n",
              desktop.display().c_str());
  std::printf("%-36s %9.3f ms  | floor %-36s %9.3f ms  | ratio %.2f | target < 50 ms\n",
              "close request to exit (median of 15)", value, "bare SDL window, close to exit", base,
              base > 0 ? value / base : 0.0);
  std::printf("game runs: ");
  for (double ms : game) {
    std::printf("%.1f ", ms);
  }
  std::printf("ms; exits with a status other than 0: %d of %d\n", unclean, Runs + 1);
  return unclean == 0 ? 0 : 1;
}
