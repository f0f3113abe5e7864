// From the press that ends a normal game to the name dialog's first frame on the screen, in the game's own
// window and code, beside one whole repaint and present of that window (the floor). The time covers the
// last turn, the "Game over" frame, the score file read, merged and written with its flushes, and the dialog
// opened. Needs a display (records_bench.sh runs it under Xvfb) and a home whose data folder is on a real
// disk: TMPDIR chooses where the private home is made.
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "presentation/Layout.h"
#include "presentation/TileSets.h"
#include "shell/GameCourse.h"
#include "shell/MainWindow.h"
#include "testing/desktop/PrivateHome.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rounds = 40;
constexpr UINT_PTR WatchTimerId = 77;  // not the game's clock timer
constexpr UINT CloseAgainMs = 10;

Clock::time_point pressed;
std::vector<double> toDialogMs;
bool firstFiring = true;
int firingsWithoutDialog = 0;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Fires only when a modal loop (the game's dialogs run theirs inside the press) first asks for a message
// and finds none: after the loop has put the dialog's first frame on the screen. The first firing is the
// figure; every firing then closes the dialog that has the focus with Esc, as a player would, so the table
// that follows the name dialog closes too.
void CALLBACK WatchDialogs(HWND window, UINT, UINT_PTR, DWORD) {
  const HWND focus = GetFocus();  // NULL unless a dialog runs
  if (focus == NULL) {
    ++firingsWithoutDialog;  // something asked for messages before the dialog: the figure would be late
    return;
  }
  if (firstFiring) {
    toDialogMs.push_back(MsSince(pressed));
    firstFiring = false;
    SetTimer(window, WatchTimerId, CloseAgainMs, WatchDialogs);
  }
  PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0);
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A normal game at level 1 on a board of two colours in a chessboard, but for one pair on the top row: the
// press on the pair is the last move. Each round's score is higher, so each enters its table at rank 1 and
// the name dialog opens.
void SetStuckGame(int round) {
  CurrentGame = Game();
  SetLevel(1);
  ResetScore();
  AddToScore(10000 + round);
  Board.Resize(BoardRows, BoardColumns);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      Board[r][c] = (r + c) % 2 == 0 ? 'a' : 'b';
    }
  }
  Board[BoardRows - 1][0] = Board[BoardRows - 1][1] = 'c';
}

std::string FileSystemOf(const std::string& path) {
  struct statfs info {};
  if (statfs(path.c_str(), &info) != 0) {
    return "unknown";
  }
  constexpr long TmpfsMagic = 0x01021994;
  return info.f_type == TmpfsMagic ? "tmpfs (in memory: the flushes cost nothing; not the figure wanted)"
                                   : "a disk file system";
}

}  // namespace

int main() {
  e2e::PrivateHome home;
  if (home.root().empty()) {
    std::fprintf(stderr, "game_end_bench: cannot make a private home\n");
    return 1;
  }
  home.enter();
  const char* runDir = std::getenv("BRIXEL_RUN_DIR");
  if (chdir(runDir != nullptr ? runDir : BRIXEL_BUILD_RUN_DIR) != 0) {
    std::fprintf(stderr, "game_end_bench: no run folder (set BRIXEL_RUN_DIR)\n");
    return 1;
  }
  HWND window = NULL;
  if (!InitMainWindow(NULL, "GameEndBench", SW_SHOWDEFAULT, window)) {
    std::fprintf(stderr, "game_end_bench: no window (is there a display?)\n");
    return 1;
  }
  LoadTileSet(Spheres);
  SetLevel(1);
  DealBoard(1, BoardRows, BoardColumns);
  ShowGame(window);
  Pump();

  // The floor: the game's window repainted whole and put on the screen (UpdateWindow returns once it is).
  std::vector<double> presentMs;
  for (int i = 0; i < Rounds; ++i) {
    const Clock::time_point start = Clock::now();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    presentMs.push_back(MsSince(start));
    Pump();
  }

  // The pair's centre on the top row, in client coordinates.
  const LPARAM onThePair =
      MAKELPARAM(static_cast<WORD>(CellWidth / 2), static_cast<WORD>(BoardTop + CellHeight / 2));
  for (int round = 0; round < Rounds; ++round) {
    SetStuckGame(round);
    ShowGame(window);
    Pump();
    // The timer's shortest period is 10 ms: set it that long before the press, so it is already due when
    // the dialog's loop first looks.
    firstFiring = true;
    SetTimer(window, WatchTimerId, USER_TIMER_MINIMUM, WatchDialogs);
    usleep((USER_TIMER_MINIMUM + 1) * 1000);
    pressed = Clock::now();
    SendMessageA(window, WM_LBUTTONDOWN, 0, onThePair);
    KillTimer(window, WatchTimerId);
    Pump();
    if (firstFiring || !CurrentGame.IsOver()) {
      std::fprintf(
          stderr, "game_end_bench: round %d: %s\n", round,
          CurrentGame.IsOver() ? "the game ended but no dialog opened" : "the press did not end the game");
      return 1;
    }
  }

  const std::string dataFolder = std::getenv("XDG_DATA_HOME");
  const double figure = Median(toDialogMs);
  const double floor = Median(presentMs);
  std::printf(
      "A normal game's last press to the name dialog's first frame, median of %d (score file on %s):\n",
      Rounds, FileSystemOf(dataFolder).c_str());
  std::printf(
      "  %7.2f ms   goal <= 16 ms   floor (the game's window repainted and presented once) %6.2f ms   "
      "ratio %5.1f\n",
      figure, floor, floor > 0 ? figure / floor : 0);
  if (firingsWithoutDialog > 0) {
    std::printf("  warning: the timer fired %d times outside a dialog; the figures may be late by 10 ms\n",
                firingsWithoutDialog);
  }
  std::printf("  quickest %.2f ms, slowest %.2f ms\n",
              *std::min_element(toDialogMs.begin(), toDialogMs.end()),
              *std::max_element(toDialogMs.begin(), toDialogMs.end()));
  return 0;
}
