// The game being played: normal or speed, when it ends, the speed game's clock, and what the scene tells
// beside and over the board. It plays on the game state through NewGame, PlayTurn and CheckLevelAdvance.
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

NoticeLine GroupWorth(int tiles) {
  if (tiles < 2) {
    return {};
  }
  return {NoticeKind::GroupWorth, tiles, tiles * tiles};
}

void Game::Begin(GameKind kind) {
  kind_ = kind;
  over_ = false;
  finished_.reset();
  line_ = {};
  banner_ = 0;
  history_.Clear();
  moving_ = false;
  undoUsed_ = false;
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
  const bool onBoard = row >= 0 && row < Board.RowCount() && column >= 0 && column < Board.ColumnCount();
  if (kind_ == GameKind::Normal && onBoard && HasSameNeighbour(row, column)) {
    // The first move keeps the deal it starts from (the start-up's deal too).
    if (history_.Empty()) {
      history_.Start(CurrentPosition());
    }
    moving_ = true;
  }
  PlayTurn(row, column);
}

void Game::AfterPress(ClockTicks now) {
  if (over_) {
    return;
  }
  line_ = {};
  banner_ = 0;
  if (BoardCovered()) {
    return;
  }
  const bool cleared = BoardIsCleared();
  CheckLevelAdvance();
  if (cleared) {
    line_ = {NoticeKind::LevelCleared, CurrentLevel()};
    banner_ = CurrentLevel();
  }
  if (moving_) {
    moving_ = false;
    history_.Add(CurrentPosition());
  }
  if (BoardIsStuck()) {
    if (kind_ == GameKind::Normal) {
      End();
      return;
    }
    DealUntilMovable();
    if (line_.Empty()) {
      line_ = {NoticeKind::NewBoard};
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
    notice.cover = {clock_.Started() ? NoticeKind::Paused : NoticeKind::ClickToStart};
    notice.coverDetail = {NoticeKind::SpeedLevelAndTime, CurrentLevel(), speedMinutes_};
  }
  if (banner_ != 0) {
    notice.banner = {NoticeKind::LevelReached, banner_};
    notice.bannerDetail = {NoticeKind::Bonus, LevelBonus};
  }
  if (over_) {
    notice.endPanel = {{NoticeKind::GameOver}, {NoticeKind::FinalScore, ScoreValue()}};
    if (undoUsed_) {
      notice.endPanel.push_back({NoticeKind::Unranked});
    }
    notice.endPanel.push_back({NoticeKind::NewGameHint});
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

bool Game::CanUndo() const {
  return kind_ == GameKind::Normal && history_.CanUndo();
}

bool Game::CanRedo() const {
  return kind_ == GameKind::Normal && history_.CanRedo();
}

bool Game::Undo() {
  if (!CanUndo()) {
    return false;
  }
  RestorePosition(history_.Undo());
  undoUsed_ = true;
  // An ended game goes on from the position before its last move; it was recorded, if at all, when it ended.
  over_ = false;
  finished_.reset();
  line_ = {};
  banner_ = 0;
  return true;
}

bool Game::Redo() {
  if (!CanRedo()) {
    return false;
  }
  RestorePosition(history_.Redo());
  line_ = {};
  banner_ = 0;
  if (BoardIsStuck()) {
    End();
  }
  return true;
}

void Game::End() {
  over_ = true;
  banner_ = 0;
  if (undoUsed_) {
    // Undo makes any score reachable, so the tables only hold games played straight through.
    line_ = {NoticeKind::GameOverUnranked};
    finished_.reset();
    return;
  }
  line_ = {NoticeKind::GameOver};
  finished_ =
      FinishedGame{Category(), ScoreValue(), CurrentLevel(), kind_ == GameKind::Speed ? speedLevel_ : 0};
}
