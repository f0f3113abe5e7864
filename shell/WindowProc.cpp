// The main window's procedure: presses on the board and the buttons, menu commands, paint, size, close and
// the sound output coming and going.
#include "model/GameState.h"
#include "presentation/BackBuffer.h"
#include "presentation/Layout.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommand.h"
#include "shell/Sound.h"

namespace {

// Every bound is strict: a press on a button's edge misses it.
bool InsideButton(int x, int y, int left, int width, int height) {
  const int top = ButtonRowTop();
  return left < x && x < left + width && top < y && y < top + height;
}

void SwitchSound(HWND window) {
  if (SoundFlag == 1) {
    StopMusic();
  } else {
    StartMusic(window);
  }
}

void HandlePress(HWND window, LPARAM lParam) {
  const int x = LOWORD(lParam);
  const int y = HIWORD(lParam);
  const int row = BoardRows - 1 - (y - BoardTop) / CellHeight;
  const int column = x / CellWidth;

  if (row >= 0 && row < BoardRows && column >= 0 && column < BoardColumns) {
    PlayTurn(row, column);
  } else if (InsideButton(x, y, SoundIconLeft, CellWidth, CellHeight)) {
    SwitchSound(window);
  } else if (InsideButton(x, y, NewGameButtonLeft, NewGameButtonWidth, NewGameButtonHeight)) {
    NewGame();
    DrawScene();
  }
  // Whatever the press hit: a board left empty moves on to the next level before it is ever drawn.
  CheckLevelAdvance();
  DrawScene();
}

// Drawn at once: the press areas follow the new cell size from the next press, so the screen must too.
void SwitchTileSet(TileSet set) {
  ReleasePictures();
  LoadTileSet(set);
  DrawScene();
}

// Returns false for Exit, whose result is 0 rather than the default handling's. Every command has its case,
// with no default, so the build fails on a command that has none; an identifier that is no command passes by.
bool RunMenuCommand(HWND window, WORD command) {
  switch (static_cast<MenuCommand>(command)) {
    case StartNormalGame:
      NewGame();
      DrawScene();
      break;
    case TileSetSpheres:
      SwitchTileSet(Spheres);
      break;
    case TileSetApples:
      SwitchTileSet(Apples);
      break;
    case TileSetOriginal:
      SwitchTileSet(Original);
      break;
    case SoundOn:
      if (SoundFlag == 0) {
        StartMusic(window);
      }
      // The sound icon must show what the flag now says, as after a press on the sound button.
      DrawScene();
      break;
    case SoundOff:
      if (SoundFlag == 1) {
        StopMusic();
      }
      DrawScene();
      break;
    case Exit:
      PostQuitMessage(0);
      return false;
    // On the menu, but nothing yet, on purpose: the speed game, its settings, the high scores and About.
    case StartSpeedGame:
    case SpeedLevel1:
    case SpeedLevel2:
    case SpeedLevel3:
    case SpeedLevel4:
    case SpeedLevel5:
    case SpeedLevel6:
    case SpeedTime1Min:
    case SpeedTime2Min:
    case SpeedTime5Min:
    case SpeedTime10Min:
    case ViewHighscores:
    case About:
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
      ResizeBackBuffer(GameBackBuffer);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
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
    case WM_DEVICECHANGE:
      // The sound output went away or came back: the icon follows, without a message box.
      if (wParam == DBT_DEVICEREMOVECOMPLETE || wParam == DBT_DEVICEARRIVAL) {
        FollowSoundOutput();
        DrawScene();
      }
      return TRUE;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
