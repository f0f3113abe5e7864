// The game being played as the window sees it: starts and presses through the model's Game, its notice on the
// screen, the speed game's clock timer and its pauses.
#include "shell/GameCourse.h"

#include "model/GameState.h"
#include "presentation/Scene.h"
#include "shell/KeptChoices.h"
#include "shell/Records.h"

namespace {

// The clock's timer is one-shot in use: each firing sets it again for exactly the next change of the text.
void ArmClock(HWND window, ClockTicks now) {
  if (const std::optional<std::uint32_t> due = CurrentGame.MsUntilRepaint(now)) {
    SetTimer(window, ClockTimerId, *due, NULL);
  } else {
    KillTimer(window, ClockTimerId);
  }
}

// A game that has just ended goes to its high-score table, once.
void RecordIfFinished(HWND window) {
  if (const std::optional<FinishedGame> finished = CurrentGame.TakeFinished()) {
    RecordFinishedGame(window, *finished);
  }
}

}  // namespace

void ShowGame(HWND window) {
  const ClockTicks now = GetTickCount();
  SceneNotice = CurrentGame.Notice(now);
  SceneSpeedGameRuns = CurrentGame.Kind() == GameKind::Speed && !CurrentGame.IsOver();
  DrawScene();
  ArmClock(window, now);
}

void PressBoard(int row, int column) {
  CurrentGame.PressOnBoard(row, column, GetTickCount());
}

void AfterAnyPress(HWND window) {
  CurrentGame.AfterPress(GetTickCount());
  ShowGame(window);
  RecordIfFinished(window);
}

void BeginNormalGame(HWND window) {
  CurrentGame.StartNormal();
  AfterAnyPress(window);
}

void BeginSpeedGame(HWND window) {
  CurrentGame.StartSpeed(PlayerChoices.speedLevel, PlayerChoices.speedMinutes);
  AfterAnyPress(window);
}

void PauseGame(HWND window) {
  if (CurrentGame.Kind() == GameKind::Speed && !CurrentGame.IsOver() && !CurrentGame.BoardCovered()) {
    CurrentGame.Pause(GetTickCount());
    ShowGame(window);
  }
}

void TickGame(HWND window) {
  const ClockTicks now = GetTickCount();
  CurrentGame.Tick(now);
  const BoardNotice notice = CurrentGame.Notice(now);
  if (!CurrentGame.IsOver() && notice.line == SceneNotice.line && notice.cover == SceneNotice.cover) {
    // Only the clock's text changed: the rest of the screen stays as it is.
    SceneNotice = notice;
    DrawClock();
    ArmClock(window, now);
    return;
  }
  ShowGame(window);
  RecordIfFinished(window);
}
