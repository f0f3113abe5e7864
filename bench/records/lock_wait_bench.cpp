// The game's end meeting a score lock that another process holds, and writes killed mid-way.
//
// Part one (needs a display; files_bench.sh runs it under Xvfb): a window that asks to be repainted all the
// time records the gaps between its repaints while the score keeper waits for a lock held by a child
// process (the figure), beside the same window repainted by a plain message loop for as long (the floor);
// then how long the game waited before it told the player, and whether the entry reached the file at the
// next game's end once the lock was free.
// Part two: 200 writers killed (SIGKILL) at random moments while they replace the score file; how many left
// a torn file, and how many temporary files remain after the next start's first write.
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/HighScoreFile.h"
#include "platform/winapi.h"
#include "shell/FileStore.h"
#include "shell/ScoreKeeper.h"
#include "testing/desktop/PrivateHome.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<Clock::time_point> paints;

LRESULT CALLBACK RepaintingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // A whole frame drawn each time, as the game's scene is, alternating so every one differs.
    FillRect(dc, &client,
             static_cast<HBRUSH>(GetStockObject(paints.size() % 2 == 0 ? WHITE_BRUSH : GRAY_BRUSH)));
    EndPaint(window, &paint);
    paints.push_back(Clock::now());
    InvalidateRect(window, NULL, FALSE);  // asks again at once: every chance to repaint is taken
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The largest gap between repaints and the 99th percentile, over the paints recorded since `from`.
void PrintGaps(const char* what, std::size_t from) {
  std::vector<double> gaps;
  for (std::size_t i = from + 1; i < paints.size(); ++i) {
    gaps.push_back(Ms(paints[i] - paints[i - 1]));
  }
  std::sort(gaps.begin(), gaps.end());
  if (gaps.empty()) {
    std::printf("%-44s no repaints\n", what);
    return;
  }
  const auto overFrame =
      std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > 1000.0 / 60; });
  std::printf(
      "%-44s %5zu repaints, gap median %.2f ms, p99 %.2f, largest %.2f, %zu over one frame (16.7 ms)\n", what,
      gaps.size() + 1, gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back(),
      static_cast<std::size_t>(overFrame));
}

HighScoreEntry Entry(const char* name, int score) {
  return HighScoreEntry{name, 3, 0, score, "2026-12-17"};
}

int LockWait(const std::string& folder) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RepaintingWindow;
  windowClass.lpszClassName = "LockWaitBench";
  RegisterClassA(&windowClass);
  const HWND window = CreateWindowExA(0, "LockWaitBench", "lock wait", WS_OVERLAPPEDWINDOW, 0, 0, 873, 696,
                                      NULL, NULL, NULL, NULL);
  if (window == NULL) {
    std::printf("lock_wait_bench: no window (no display?)\n");
    return 1;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  // The floor: two seconds of the plain message loop repainting the same window.
  std::size_t from = paints.size();
  const Clock::time_point floorEnd = Clock::now() + std::chrono::milliseconds(LockWaitMilliseconds);
  MSG message;
  while (Clock::now() < floorEnd) {
    if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&message);
    }
  }
  PrintGaps("floor: plain message loop, 2 s", from);

  int ready[2];
  int release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) {
    return 1;
  }
  const pid_t holder = fork();
  if (holder == 0) {
    const int fd = open((folder + "/" + HighScoreLockName).c_str(), O_RDWR | O_CREAT, 0600);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "y", 1);
    char go = 0;
    (void)!read(release[0], &go, 1);
    _exit(0);
  }
  char go = 0;
  (void)!read(ready[0], &go, 1);

  ScoreKeeper keeper(folder);
  from = paints.size();
  const Clock::time_point start = Clock::now();
  const ScoreOutcome ended = keeper.Record(NormalCategory, Entry("Ada", 500));
  const double toldAfter = Ms(Clock::now() - start);
  PrintGaps("game end waiting for another game's lock", from);
  std::printf("%-44s %.0f ms (limit %u ms), %zu sentence(s): \"%s\"\n", "told the player after", toldAfter,
              static_cast<unsigned>(LockWaitMilliseconds), ended.tell.size(),
              ended.tell.empty() ? "" : ended.tell[0].c_str());

  (void)!write(release[1], "x", 1);
  waitpid(holder, nullptr, 0);
  const ScoreOutcome next = keeper.Record(NormalCategory, Entry("Bob", 400));
  std::string text;
  const FileReading file = ReadOwnFile(folder + "/" + HighScoreFileName);
  const std::size_t onDisk =
      file.text ? ParseHighScores(*file.text).book.Table(NormalCategory).entries.size() : 0;
  std::printf("%-44s %zu of 2 entries on disk after the next game's end (%s)\n", "the kept entry", onDisk,
              onDisk == 2 ? "written within one game end" : "NOT written");
  DestroyWindow(window);
  return 0;
}

int Kills(const std::string& folder) {
  HighScoreBook small;
  HighScoreBook full;
  for (int rank = 0; rank < HighScoreRanks; ++rank) {
    InsertEntry(full.TableFor(NormalCategory), Entry(std::string(32, 'a' + rank).c_str(), 1000 - rank));
  }
  InsertEntry(small.TableFor(NormalCategory), Entry("Ada", 5));
  const std::string texts[2] = {FormatHighScores(small), FormatHighScores(full)};
  std::string reason;
  ReplaceOwnFile(folder, HighScoreFileName, texts[0], reason);
  std::mt19937 random(20261217);
  int torn = 0;
  const Clock::time_point start = Clock::now();
  constexpr int Kills = 200;
  for (int round = 0; round < Kills; ++round) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int write = 0;; ++write) {
        std::string ignored;
        ReplaceOwnFile(folder, HighScoreFileName, texts[write % 2], ignored);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const FileReading file = ReadOwnFile(folder + "/" + HighScoreFileName);
    torn += file.text && (*file.text == texts[0] || *file.text == texts[1]) ? 0 : 1;
  }
  const double killMs = Ms(Clock::now() - start);
  int leftBefore = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    leftBefore += entry.path().extension() == ".tmp" ? 1 : 0;
  }
  // The next start's first write.
  ScoreKeeper keeper(folder);
  keeper.Record(NormalCategory, Entry("Next", 7));
  int leftAfter = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    leftAfter += entry.path().extension() == ".tmp" ? 1 : 0;
  }
  std::printf(
      "%-44s %d kills in %.0f ms: %d torn files; temporary files %d before the next start, %d after "
      "its first write\n",
      "writers killed mid-write", Kills, killMs, torn, leftBefore, leftAfter);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  e2e::PrivateHome home;
  home.enter();
  const fs::path folder = home.root() / "scores";
  fs::create_directories(folder);
  const bool killsOnly = argc > 1 && std::string(argv[1]) == "--kills-only";
  const int lock = killsOnly ? 0 : LockWait(folder.string());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return Kills(folder.string()) | lock;
}
