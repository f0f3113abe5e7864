// The game being played: normal or speed, when it ends, the speed game's clock, and the words the scene shows
// beside the board. It plays on the game state through NewGame, PlayTurn and CheckLevelAdvance.
#include "model/Game.h"

#include <cassert>

#include "model/Board.h"
#include "model/Choices.h"
#include "model/GameState.h"
#include "model/HighScores.h"
#include "model/Score.h"

namespace {

constexpr std::uint32_t MsPerMinute = 60000;

// Only the clock may end a speed game, so a board without a move is replaced by another at the same level.
void DealUntilMovable() {
  while (BoardIsStuck()) {
    DealBoard(CurrentLevel(), BoardRows, BoardColumns);
  }
}

}  // namespace

void Game::Begin(GameKind kind) {
  kind_ = kind;
  over_ = false;
  finished_.reset();
  line_.clear();
}

bool Game::StartNormal() {
  const bool abandoned = kind_ == GameKind::Speed && !over_;
  Begin(GameKind::Normal);
  NewGame();
  if (BoardIsStuck()) {
    End();
  }
  return abandoned;
}

bool Game::StartSpeed(int level, int minutes) {
  assert(level >= 1 && level <= 6);
  assert(IsSpeedMinutes(minutes));
  const bool abandoned = kind_ == GameKind::Speed && !over_;
  Begin(GameKind::Speed);
  speedLevel_ = level;
  speedMinutes_ = minutes;
  clock_ = SpeedClock(static_cast<std::uint32_t>(minutes) * MsPerMinute);
  SetLevel(level);
  ResetScore();
  DealBoard(CurrentLevel(), BoardRows, BoardColumns);
  DealUntilMovable();
  return abandoned;
}

void Game::PressOnBoard(int row, int column, ClockTicks now) {
  if (over_) {
    return;
  }
  if (kind_ == GameKind::Speed) {
    if (!clock_.Started()) {
      clock_.Start(now);
      return;
    }
    if (!clock_.Running()) {
      clock_.Resume(now);
      return;
    }
    if (clock_.RemainingMs(now) == 0) {
      End();
      return;
    }
  }
  PlayTurn(row, column);
}

void Game::AfterPress(ClockTicks now) {
  if (over_) {
    return;
  }
  line_.clear();
  if (BoardCovered()) {
    return;
  }
  const bool cleared = BoardIsCleared();
  CheckLevelAdvance();
  if (cleared) {
    line_ = "Level " + std::to_string(CurrentLevel()) + " +5000";
  }
  if (BoardIsStuck()) {
    if (kind_ == GameKind::Normal) {
      End();
      return;
    }
    DealUntilMovable();
    if (line_.empty()) {
      line_ = "New board";
    }
  }
  // The press that was under way when the time ran out has counted in full; the game ends after it.
  if (kind_ == GameKind::Speed && clock_.RemainingMs(now) == 0) {
    End();
  }
}

void Game::Pause(ClockTicks now) {
  if (kind_ == GameKind::Speed && !over_) {
    clock_.Pause(now);
  }
}

void Game::Tick(ClockTicks now) {
  if (kind_ == GameKind::Speed && !over_ && clock_.Running() && clock_.RemainingMs(now) == 0) {
    End();
  }
}

bool Game::BoardCovered() const {
  return kind_ == GameKind::Speed && !over_ && !clock_.Running();
}

BoardNotice Game::Notice(ClockTicks now) const {
  BoardNotice notice;
  notice.line = line_;
  if (kind_ == GameKind::Speed) {
    notice.clock = ClockText(clock_.RemainingMs(now));
  }
  if (BoardCovered()) {
    notice.cover = clock_.Started() ? "Paused: click to resume" : "Click to start";
  }
  return notice;
}

std::optional<std::uint32_t> Game::MsUntilRepaint(ClockTicks now) const {
  if (kind_ != GameKind::Speed || over_) {
    return std::nullopt;
  }
  return clock_.MsUntilNextChange(now);
}

std::optional<FinishedGame> Game::TakeFinished() {
  std::optional<FinishedGame> finished = finished_;
  finished_.reset();
  return finished;
}

std::string Game::Category() const {
  return kind_ == GameKind::Speed ? SpeedCategory(speedMinutes_) : NormalCategory;
}

void Game::End() {
  over_ = true;
  line_ = "Game over";
  finished_ =
      FinishedGame{Category(), ScoreValue(), CurrentLevel(), kind_ == GameKind::Speed ? speedLevel_ : 0};
}
