// The game's entry point: start-up, the message loop and shut-down.
#include <cstdlib>
#include <iostream>

#include "model/Board.h"
#include "model/GameState.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"
#include "shell/GameCourse.h"
#include "shell/KeptChoices.h"
#include "shell/MainWindow.h"
#include "shell/Records.h"

namespace {

constexpr const char* MainWindowClass = "BrixelMainWindow";

void ReportNoWindow() {
  char reason[256] = "unknown reason";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(), 0, reason,
                 sizeof reason, NULL);
  std::cerr << "brixel: cannot open the game window: " << reason << '\n';
}

constexpr const char* ShortcutsTable = "Shortcuts";

// Waits for the next message when the queue is empty, so a puzzle at rest costs no processor time. A
// shortcut key becomes its menu command and goes no further.
WPARAM RunMessageLoop(HWND window, HACCEL shortcuts) {
  MSG message;
  for (;;) {
    if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        return message.wParam;
      }
      if (shortcuts != NULL && TranslateAcceleratorA(window, shortcuts, &message)) {
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      WaitMessage();
    }
  }
}

// For tests only: BRIXEL_TEST_SEED fixes the first deal, so that a test can compare the first frames of the
// Windows and Linux builds. Players never set it; without it every start deals afresh.
unsigned DealSeed() {
  char text[16] = "";
  const DWORD length = GetEnvironmentVariableA("BRIXEL_TEST_SEED", text, sizeof text);
  if (length == 0 || length >= sizeof text) {
    return GetTickCount();
  }
  return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  std::srand(DealSeed());

  HWND window = NULL;
  if (!InitMainWindow(instance, MainWindowClass, showCommand, window)) {
    ReportNoWindow();
    return 1;
  }

  const std::string trouble = StartWithKeptChoices(window);
  SetLevel(1);
  DealBoard(CurrentLevel(), BoardRows, BoardColumns);
  ShowGame(window);
  if (!trouble.empty()) {
    TellPlayer(window, {trouble});
  }

  // Without its table the game still plays; the menu gives every command.
  const HACCEL shortcuts = LoadAcceleratorsA(instance, ShortcutsTable);
  if (shortcuts == NULL) {
    std::cerr << "brixel: the shortcut keys are missing from the program; use the menu\n";
  }
  const WPARAM exitCode = RunMessageLoop(window, shortcuts);
  SaveKeptScores();

  ReleasePictures();
  ReleaseDC(window, WindowDC);
  return static_cast<int>(exitCode);
}
