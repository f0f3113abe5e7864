// The game being played as the window sees it: starts and presses through the model's Game, its notice on the
// screen, the speed game's clock timer and its pauses.
#include "shell/GameCourse.h"

#include "model/GameState.h"
#include "model/Score.h"
#include "presentation/Scene.h"
#include "presentation/Texts.h"
#include "shell/BoardPointer.h"
#include "shell/KeptChoices.h"
#include "shell/MenuCommand.h"
#include "shell/Records.h"
#include "shell/SpokenPlay.h"
#include "shell/SpokenWords.h"

namespace {

// The clock's timer is one-shot in use: each firing sets it again for exactly the next change of the text.
void ArmClock(HWND window, ClockTicks now) {
  if (const std::optional<std::uint32_t> due = CurrentGame.MsUntilRepaint(now)) {
    SetTimer(window, ClockTimerId, *due, NULL);
  } else {
    KillTimer(window, ClockTimerId);
  }
}

// Undo and Redo are greyed when there is nothing to take back or make again, and always in a speed game.
void MarkUndoItems(HWND window) {
  HMENU menu = GetMenu(window);
  EnableMenuItem(menu, Undo, MF_BYCOMMAND | (CurrentGame.CanUndo() ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, Redo, MF_BYCOMMAND | (CurrentGame.CanRedo() ? MF_ENABLED : MF_GRAYED));
}

// A game that has just ended goes to its high-score table, once.
void RecordIfFinished(HWND window) {
  if (const std::optional<FinishedGame> finished = CurrentGame.TakeFinished()) {
    RecordFinishedGame(window, *finished);
  }
}

// What a press changed, for the words said after it.
struct PressOutcome {
  bool pressed = false;
  int scoreBefore = 0;
  int scoreAfterRemoval = 0;
  int levelBefore = 0;
  bool overBefore = false;
};
PressOutcome LastPress;

void SayWhatThePressDid() {
  if (!LastPress.pressed) {
    return;
  }
  LastPress.pressed = false;
  const int level = CurrentLevel();
  Say(AfterPressPhrase(LastPress.scoreAfterRemoval - LastPress.scoreBefore, LastPress.scoreAfterRemoval,
                       level > LastPress.levelBefore ? level : 0,
                       !LastPress.overBefore && CurrentGame.IsOver(), ScoreValue()));
}

// A new game's first words: what it is, and a speed game's cover (how to start it).
void SayNewGame() {
  const BoardNotice notice = CurrentGame.Notice(GetTickCount());
  // The cover's words as the screen shows them.
  Say(NewGamePhrase(CurrentGame.Kind() == GameKind::Speed, NoticeText(notice.cover),
                    NoticeText(notice.coverDetail), CurrentLevel(), ScoreValue()));
}

}  // namespace

void ShowGame(HWND window) {
  const ClockTicks now = GetTickCount();
  SceneNotice = CurrentGame.Notice(now);
  SceneSpeedGameRuns = CurrentGame.Kind() == GameKind::Speed && !CurrentGame.IsOver();
  FollowBoard();
  DrawScene();
  MarkUndoItems(window);
  ArmClock(window, now);
}

void PressBoard(int row, int column) {
  LastPress = {true, ScoreValue(), 0, CurrentLevel(), CurrentGame.IsOver()};
  CurrentGame.PressOnBoard(row, column, GetTickCount());
  LastPress.scoreAfterRemoval = ScoreValue();
}

void AfterAnyPress(HWND window) {
  CurrentGame.AfterPress(GetTickCount());
  if (!CurrentGame.Notice(GetTickCount()).banner.Empty()) {
    SetTimer(window, BannerTimerId, BannerMs, NULL);
  }
  ShowGame(window);
  SayWhatThePressDid();
  RecordIfFinished(window);
}

void BeginNormalGame(HWND window) {
  CurrentGame.StartNormal();
  AfterAnyPress(window);
  SayNewGame();
}

void BeginSpeedGame(HWND window) {
  CurrentGame.StartSpeed(PlayerChoices.speedLevel, PlayerChoices.speedMinutes);
  AfterAnyPress(window);
  SayNewGame();
}

void PauseGame(HWND window) {
  if (CurrentGame.Kind() == GameKind::Speed && !CurrentGame.IsOver() && !CurrentGame.BoardCovered()) {
    CurrentGame.Pause(GetTickCount());
    ShowGame(window);
  }
}

void TickGame(HWND window) {
  const ClockTicks now = GetTickCount();
  const bool overBefore = CurrentGame.IsOver();
  CurrentGame.Tick(now);
  const BoardNotice notice = CurrentGame.Notice(now);
  if (notice.clock != SceneNotice.clock) {
    // At each full minute left and at ten seconds, as a player glancing at the clock would notice.
    const int seconds = ClockSeconds(notice.clock);
    if (seconds > 0 && (seconds % 60 == 0 || seconds == 10)) {
      Say(TimeLeftPhrase(seconds));
    }
  }
  if (!overBefore && CurrentGame.IsOver()) {
    Say(AfterPressPhrase(0, 0, 0, true, ScoreValue()));
  }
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

void UndoMove(HWND window) {
  if (CurrentGame.Undo()) {
    ShowGame(window);
  }
}

void RedoMove(HWND window) {
  if (CurrentGame.Redo()) {
    ShowGame(window);
    RecordIfFinished(window);
  }
}

void EndBanner(HWND window) {
  KillTimer(window, BannerTimerId);
  CurrentGame.EndBanner();
  ShowGame(window);
}
