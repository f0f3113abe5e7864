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

// Turns the last error into the system's own words, keeping "unknown reason" if no text is
// written; it must run right after the window's failure, before another call replaces the last
// error.
void ReportNoWindow() {
  char reason[256] = "unknown reason";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(), 0, reason,
                 sizeof reason, NULL);
  std::cerr << "brixel: cannot open the game window: " << reason << '\n';
}

// Waits for the next message when the queue is empty, so a puzzle at rest costs no processor time.
WPARAM RunMessageLoop() {
  MSG message;
  for (;;) {
    if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        return message.wParam;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      WaitMessage();
    }
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // Seeds rand with the milliseconds since the system started, so its sequence differs from one
  // start to the next.
  std::srand(GetTickCount());

  HWND window = NULL;
  if (!InitMainWindow(instance, MainWindowClass, showCommand, window)) {
    ReportNoWindow();
    return 1;
  }

  // The kept choices are applied before the first deal, but any trouble they report is told only
  // after ShowGame, so the message box opens over a drawn game.
  const std::string trouble = StartWithKeptChoices(window);
  SetLevel(1);
  DealBoard(CurrentLevel(), BoardRows, BoardColumns);
  ShowGame(window);
  if (!trouble.empty()) {
    TellPlayer(window, {trouble});
  }

  const WPARAM exitCode = RunMessageLoop();

  // Reached once WM_QUIT arrives; the pictures and the window's device context are freed before
  // the exit code goes back.
  ReleasePictures();
  ReleaseDC(window, WindowDC);
  return static_cast<int>(exitCode);
}
