// The game being played: normal or speed, when it ends, the speed game's clock, and what the scene tells
// beside and over the board. It plays on the game state through NewGame, PlayTurn and CheckLevelAdvance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/MoveHistory.h"
#include "model/Notice.h"
#include "model/SpeedClock.h"

enum class GameKind { Normal, Speed };

// A game that has ended, for its high-score table. Handed out once, so no game is recorded twice.
struct FinishedGame {
  std::string category;  // NormalCategory or SpeedCategory(minutes)
  int score = 0;
  int endingLevel = 1;
  int startingLevel = 0;  // the speed game's chosen level; 0 for a normal game
  bool operator==(const FinishedGame&) const = default;
};

// What a group is worth before the press, for the status line: a GroupWorth notice of its tiles and the
// n x n points they score; empty for fewer than two tiles, which a press does not remove.
NoticeLine GroupWorth(int tiles);

class Game {
 public:
  // The normal game the start-up deals (the start-up sets the level and deals as before).
  Game() = default;

  // Start Normal Game and the new-game button: NewGame(). Start Speed Game and the speed-game button: the
  // chosen level (1-6) with score 0, dealt and covered until a press on the board starts the clock of the
  // chosen time (1, 2, 5 or 10 minutes). Each returns true when it ended a speed game still running, which is
  // never recorded (an abandoned normal game never is either).
  bool StartNormal();
  bool StartSpeed(int level, int minutes);

  // A press on a board cell: plays the turn; on a covered board, uncovers it and starts or resumes the clock
  // instead; once the game is over, or the time is up, nothing.
  void PressOnBoard(int row, int column, ClockTicks now);

  // After every press, whatever it hit, and after a game starts: in place of CheckLevelAdvance, which it
  // calls. Moves a cleared board on (+5000, next level), deals a stuck speed board afresh at its level (score
  // kept), ends a stuck normal game and a speed game whose time is up. The line of an earlier press goes.
  void AfterPress(ClockTicks now);

  // The window minimised or unfocused, a menu or a dialog open: the clock stops and the board is covered.
  void Pause(ClockTicks now);

  // The clock's timer: ends the speed game when its time is up.
  void Tick(ClockTicks now);

  // Undo and Redo of a normal game: back a removal (to the deal at most, across level clears) or forth again
  // until a new move is made. Each returns false, changing nothing, when there is nothing to do or in a speed
  // game. A game in which Undo was used is never ranked; its end says so.
  bool CanUndo() const;
  bool CanRedo() const;
  bool Undo();
  bool Redo();
  bool UndoWasUsed() const { return undoUsed_; }

  // The cleared board's moment has been shown long enough.
  void EndBanner() { banner_ = 0; }

  GameKind Kind() const { return kind_; }
  // The table this game plays for (View Highscores opens on it): NormalCategory or SpeedCategory(minutes).
  std::string Category() const;
  bool IsOver() const { return over_; }
  // True while the board must not be seen (a speed game not started or paused); presses then only uncover.
  bool BoardCovered() const;
  BoardNotice Notice(ClockTicks now) const;

  // While a speed game's clock runs: the milliseconds until the clock's text changes, for a one-shot timer
  // (0: due now). None otherwise: no timer is needed.
  std::optional<std::uint32_t> MsUntilRepaint(ClockTicks now) const;

  // The game that has just ended, once; then none until another game ends.
  std::optional<FinishedGame> TakeFinished();

 private:
  void Begin(GameKind kind);
  void End();

  GameKind kind_ = GameKind::Normal;
  bool over_ = false;
  std::optional<FinishedGame> finished_;
  NoticeLine line_;
  int banner_ = 0;  // the level a cleared board reached, while its moment shows; 0 for none
  MoveHistory history_;
  bool moving_ = false;  // a press is removing a group: AfterPress keeps the position it leaves
  bool undoUsed_ = false;
  int speedLevel_ = 0;
  int speedMinutes_ = 0;
  SpeedClock clock_;
};
