// The game's entry point: start-up, the message loop and shut-down.
#include <cstdlib>
#include <iostream>

#include "model/Board.h"
#include "model/GameState.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"
#include "shell/GameCourse.h"
#include "shell/MainWindow.h"
#include "shell/Records.h"
#include "shell/Sound.h"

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

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  std::srand(GetTickCount());

  HWND window = NULL;
  if (!InitMainWindow(instance, MainWindowClass, showCommand, window)) {
    ReportNoWindow();
    return 1;
  }

  std::string trouble;
  const Choices choices = LoadRememberedChoices(trouble);
  TileSetChoice = choices.tileSet;
  SoundChoice = choices.soundOn;
  SpeedLevelChoice = choices.speedLevel;
  SpeedMinutesChoice = choices.speedMinutes;
  LastEnteredName = choices.lastName;

  LoadTileSet(TileSetChoice);
  if (SoundChoice) {
    StartMusic(window);
  }
  SetLevel(1);
  DealBoard(CurrentLevel(), BoardRows, BoardColumns);
  MarkSpeedChoices(window);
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

  ReleasePictures();
  ReleaseDC(window, WindowDC);
  return static_cast<int>(exitCode);
}
