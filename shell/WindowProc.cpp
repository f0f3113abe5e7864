// The main window's procedure: presses on the board and the buttons, menu commands, paint, size, close, the
// speed game's clock and pauses, and the sound output coming and going.
#include "model/GameState.h"
#include "presentation/BackBuffer.h"
#include "presentation/Layout.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"
#include "shell/AboutBox.h"
#include "shell/BoardPointer.h"
#include "shell/GameCourse.h"
#include "shell/KeptChoices.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommand.h"
#include "shell/Records.h"
#include "shell/Sound.h"
#include "shell/SpokenPlay.h"

namespace {

// Every bound is strict: a press on a button's edge misses it.
bool InsideButton(int x, int y, int left, int width, int height) {
  const int top = ButtonRowTop();
  return left < x && x < left + width && top < y && y < top + height;
}

void HandlePress(HWND window, LPARAM lParam) {
  const int x = LOWORD(lParam);
  const int y = HIWORD(lParam);
  const int row = BoardRows - 1 - (y - BoardTop) / CellHeight;
  const int column = x / CellWidth;

  if (row >= 0 && row < BoardRows && column >= 0 && column < BoardColumns) {
    // The end's panel says a click on it starts a new game.
    const RECT& panel = SceneEndPanelRect;
    if (CurrentGame.IsOver() && panel.left <= x && x < panel.right && panel.top <= y && y < panel.bottom) {
      BeginNormalGame(window);
      return;
    }
    PointAtClickedCell(row, column);
    PressBoard(row, column);
    FollowRemoval();
  } else if (InsideButton(x, y, SoundIconLeft, CellWidth, CellHeight)) {
    ChooseSound(window, SoundFlag == 0);
  } else if (InsideButton(x, y, NewGameButtonLeft, NewGameButtonWidth, NewGameButtonHeight)) {
    BeginNormalGame(window);
    return;
  } else if (InsideButton(x, y, SpeedGameButtonLeft, SpeedGameButtonWidth, SpeedGameButtonHeight)) {
    BeginSpeedGame(window);
    return;
  }
  // Whatever the press hit: a board left empty moves on to the next level before it is ever drawn.
  AfterAnyPress(window);
}

// Drawn at once: the press areas follow the new cell size from the next press, so the screen must too.
void SwitchTileSet(HWND window, TileSet set) {
  ChooseTileSet(window, set);
  ShowGame(window);
}

// Returns false for Exit, whose result is 0 rather than the default handling's. Every command has its case,
// with no default, so the build fails on a command that has none; an identifier that is no command passes by.
bool RunMenuCommand(HWND window, WORD command) {
  switch (static_cast<MenuCommand>(command)) {
    case StartNormalGame:
      BeginNormalGame(window);
      break;
    case StartSpeedGame:
      BeginSpeedGame(window);
      break;
    case TileSetSpheres:
      SwitchTileSet(window, Spheres);
      break;
    case TileSetApples:
      SwitchTileSet(window, Apples);
      break;
    case TileSetOriginal:
      SwitchTileSet(window, Original);
      break;
    case SoundOn:
    case SoundOff:
      ChooseSound(window, command == SoundOn);
      // The sound icon must show what the flag now says, as after a press on the sound button.
      ShowGame(window);
      break;
    case Exit:
      PostQuitMessage(0);
      return false;
    case SpeedLevel1:
    case SpeedLevel2:
    case SpeedLevel3:
    case SpeedLevel4:
    case SpeedLevel5:
    case SpeedLevel6:
      ChooseSpeedLevel(window, command - SpeedLevel1 + 1);
      break;
    case SpeedTime1Min:
      ChooseSpeedMinutes(window, 1);
      break;
    case SpeedTime2Min:
      ChooseSpeedMinutes(window, 2);
      break;
    case SpeedTime5Min:
      ChooseSpeedMinutes(window, 5);
      break;
    case SpeedTime10Min:
      ChooseSpeedMinutes(window, 10);
      break;
    case ViewHighscores:
      PauseGame(window);
      ViewHighScores(window);
      break;
    case About:
      PauseGame(window);
      ShowAboutBox(window);
      break;
    case Undo:
      UndoMove(window);
      break;
    case Redo:
      RedoMove(window);
      break;
    case SpokenPlay:
      ChooseSpeech(window, !SpeechIsOn());
      break;
  }
  return true;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        PauseGame(window);
      }
      ResizeBackBuffer(GameBackBuffer);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        PauseGame(window);
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_ENTERMENULOOP:
      PauseGame(window);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == ClockTimerId) {
        TickGame(window);
        return 0;
      }
      if (wParam == BannerTimerId) {
        EndBanner(window);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      SceneNotice = CurrentGame.Notice(GetTickCount());
      DrawScene();
      EndPaint(window, &paint);
      return 0;
    }
    case WM_COMMAND:
      if (!RunMenuCommand(window, LOWORD(wParam))) {
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      HandlePress(window, lParam);
      return 0;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETSCREENREADER) {
        FollowDesktopScreenReader(window);
      }
      return 0;
    case WM_MOUSEMOVE:
      HandleMouseMove(window, lParam);
      return 0;
    case WM_KEYDOWN:
      if (HandleBoardKey(window, wParam) || HandleSpeechKey(wParam)) {
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_DEVICECHANGE:
      // The sound output went away or came back: the icon follows, without a message box.
      if (wParam == DBT_DEVICEREMOVECOMPLETE || wParam == DBT_DEVICEARRIVAL) {
        FollowSoundOutput();
        MarkChoices(window);
        ShowGame(window);
      }
      return TRUE;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
