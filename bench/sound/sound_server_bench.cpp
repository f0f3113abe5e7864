// The game's cost with music on through real sound servers (PulseAudio, PipeWire), beside the same game with
// the music off, and Sound On's click-to-frame beside New Game's, all measured in one run.
// Run: BRIXEL_RUN_DIR=build/release/run build/release/bench/sound/sound_server_bench
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "Game.h"
#include "Screen.h"
#include "SoundServer.h"

namespace {

using e2e::Game;
using e2e::SoundServer;

constexpr int kMeasureSeconds = 10;

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The process's processor time in clock ticks (user and system, all threads).
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) {
      utime = std::atol(field.c_str());
    } else if (i == 15) {
      stime = std::atol(field.c_str());
    }
  }
  return utime + stime;
}

// Every thread's context switches, voluntary (a sleep that ended: a wake-up) and not (a preemption, often by
// the sound server's own thread woken by what the process just wrote).
struct Switches {
  long voluntary = 0;
  long preempted = 0;
};

Switches ContextSwitches(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  Switches total;
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) {
    return total;
  }
  while (dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') {
      continue;
    }
    std::ifstream status(tasks + "/" + entry->d_name + "/status");
    std::string line;
    while (std::getline(status, line)) {
      const long count = std::atol(line.substr(line.find(':') + 1).c_str());
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total.voluntary += count;
      } else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total.preempted += count;
      }
    }
  }
  closedir(folder);
  return total;
}

// Wake-ups count every context switch, as the goal was set; the split says how many were sleeps ending.
struct Cost {
  double cpuPercent = 0;
  double wakeUpsPerSecond = 0;
  double voluntaryPerSecond = 0;
  double preemptedPerSecond = 0;
};

Cost Measure(pid_t pid) {
  const long ticks = CpuTicks(pid);
  const Switches before = ContextSwitches(pid);
  const auto start = std::chrono::steady_clock::now();
  pause(kMeasureSeconds * 1000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Switches after = ContextSwitches(pid);
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  const double voluntary = static_cast<double>(after.voluntary - before.voluntary) / seconds;
  const double preempted = static_cast<double>(after.preempted - before.preempted) / seconds;
  return {100.0 * static_cast<double>(CpuTicks(pid) - ticks) * tick / seconds, voluntary + preempted,
          voluntary, preempted};
}

// The trace's clock at the first line after `from` that holds `text`, or -1.
double TraceTime(const std::string& trace, std::size_t& from, const std::string& text) {
  const std::size_t at = trace.find(text, from);
  if (at == std::string::npos) {
    return -1;
  }
  const std::size_t lineStart = trace.rfind('\n', at) + 1;
  from = at;
  const std::size_t colon = trace.find(':', trace.find(':', lineStart) + 1);
  return std::atof(trace.c_str() + colon + 1);
}

// Milliseconds from the press being delivered to the next frame on the screen, from the game's own trace.
double ClickToFrame(Game& game, int x, int y) {
  const std::size_t from = game.output().size();
  game.clickClient(x, y);
  pause(1500);
  const std::string trace = game.output();
  std::size_t at = from;
  const double press = TraceTime(trace, at, "deliver to");
  const double frame = TraceTime(trace, at, "on the screen");
  return press >= 0 && frame >= 0 ? frame - press : -1;
}

void Run(SoundServer::Kind kind, const e2e::Desktop& desktop) {
  SoundServer server(kind);
  if (!server.ok()) {
    std::printf("%s: skipped: %s\n", server.name(), server.why().c_str());
    return;
  }
  std::vector<std::string> environment = server.environment();
  environment.push_back("BRIXEL_TRACE=msg,paint");
  Game game(desktop, {}, nullptr, environment);
  if (game.window().empty()) {
    std::printf("%s: skipped: the game's window never appeared\n", server.name());
    return;
  }
  pause(2000);
  const Cost on = Measure(game.process().pid());
  const int soundX = e2e::SoundIconX + 24;
  const int soundY = e2e::ButtonRowTop48 + 24;
  const double off = ClickToFrame(game, soundX, soundY);
  pause(1000);
  const Cost floor = Measure(game.process().pid());
  const double soundOn = ClickToFrame(game, soundX, soundY);
  const double newGame = ClickToFrame(game, e2e::NewGameX + 20, e2e::ButtonRowTop48 + 20);
  std::printf(
      "%s: music on %.2f %% of a core, %.1f wake-ups/s (%.1f sleeps ended, %.1f preemptions) (goals 0.5 %%, "
      "30); floor, music off: %.2f %%, %.1f wake-ups/s\n",
      server.name(), on.cpuPercent, on.wakeUpsPerSecond, on.voluntaryPerSecond, on.preemptedPerSecond,
      floor.cpuPercent, floor.wakeUpsPerSecond);
  std::printf(
      "%s: Sound On click to frame %.2f ms (goal one frame, 16.7 ms); floor, New Game click to frame %.2f ms "
      "(ratio %.2f); Sound Off %.2f ms\n",
      server.name(), soundOn, newGame, newGame > 0 ? soundOn / newGame : 0.0, off);
}

}  // namespace

int main() {
  if (!e2e::haveProgram("Xvfb") || !e2e::haveProgram("xdotool")) {
    std::printf("skipped: Xvfb and xdotool are needed\n");
    return 0;
  }
  e2e::Desktop desktop;
  if (!desktop.ok()) {
    std::printf("skipped: Xvfb would not start\n");
    return 0;
  }
  std::printf("%d s of measurement each; the machine is shared, note `uptime` beside the figures\n",
              kMeasureSeconds);
  Run(SoundServer::Kind::PulseAudio, desktop);
  Run(SoundServer::Kind::PipeWire, desktop);
  return 0;
}
