// What the scene shows beside and over the board, told as what happened and its numbers. The model words
// nothing: the presentation writes each kind in the player's language.
#pragma once

#include <string>
#include <vector>

// Each kind with the numbers it carries, in their order.
enum class NoticeKind {
  None,
  LevelCleared,       // below the board after a cleared board: the new level (and the bonus)
  NewBoard,           // below the board: a speed game's stuck board dealt afresh
  GameOver,           // below the board and heading the end's panel
  GameOverUnranked,   // below the board at the end of a game in which Undo was used
  ClickToStart,       // the speed game's cover before its first press
  Paused,             // the speed game's cover while its clock is stopped
  SpeedLevelAndTime,  // the cover's second line: the level, the time in minutes
  LevelReached,       // a cleared board's moment over the new deal: the new level
  Bonus,              // under it: the points the cleared board added
  FinalScore,         // the end's panel: the score
  Unranked,           // the end's panel, when Undo was used
  NewGameHint,        // the end's panel: how to play again
  GroupWorth,         // beside the score: the tiles of the group pointed at, the points it would score
};

// One line of a notice: its kind and up to two numbers, in the order its kind names them. The empty line
// shows nothing.
struct NoticeLine {
  NoticeKind kind = NoticeKind::None;
  int first = 0;
  int second = 0;
  bool Empty() const { return kind == NoticeKind::None; }
  bool operator==(const NoticeLine&) const = default;
};

// What the scene shows besides the tiles, the level and the score. Empty lines show nothing. Every part
// starts empty, so a notice can name only the parts it shows: BoardNotice{.line = {NoticeKind::GameOver}}.
struct BoardNotice {
  NoticeLine line{};    // below the board, until the next press: LevelCleared, NewBoard, GameOver(Unranked)
  std::string clock{};  // a speed game's time left, "m:ss"; empty outside a speed game
  NoticeLine cover{};   // on a panel hiding the board: ClickToStart or Paused
  NoticeLine coverDetail{};  // the cover's second line: SpeedLevelAndTime
  // A cleared board's moment over the new deal, until the shell's short timer ends it: LevelReached, Bonus.
  NoticeLine banner{};
  NoticeLine bannerDetail{};
  // The ended game's panel over the board: GameOver, FinalScore, Unranked when Undo was used, NewGameHint.
  // Empty while the game goes on.
  std::vector<NoticeLine> endPanel{};
  bool operator==(const BoardNotice&) const = default;
};
