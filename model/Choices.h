// The player's remembered choices and their file's text: tile set, sound, speed-game level and time, last
// name, spoken play.
//
// Small UTF-8 text, the format and version on the first line, then one "key=value" line per choice:
//
//   brixel-choices 1
//   tileset=apples
//   sound=off
//   speed-level=3
//   speed-time=5
//   last-name=Ada
//   speech=on
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* ChoicesFileHeader = "brixel-choices 1";

// Spoken play: as the player chose it, or (until the player chooses) as the desktop's screen-reader setting
// says.
enum class SpeechChoice { Desktop, On, Off };

// What the game starts with when the file, or a line of it, says nothing usable.
struct Choices {
  int tileSet = 0;  // a TileSet value (model/TileSetNames.h): 0 spheres, 1 apples, 2 original
  bool soundOn = true;
  int speedLevel = 1;    // 1 to 6
  int speedMinutes = 2;  // 1, 2, 5 or 10
  std::string lastName;  // clean, or empty when no name was ever entered
  SpeechChoice speech = SpeechChoice::Desktop;
  bool operator==(const Choices&) const = default;
};

// True for the four times a speed game can run.
bool IsSpeedMinutes(int minutes);

struct ChoicesReading {
  // False for text that is not a choices file of this version (empty, another format, binary, another
  // version): the choices are then all defaults, and the caller moves the file aside before writing anew.
  bool readable = true;
  std::string unreadableReason;
  Choices choices;                    // what the file said, defaults for anything missing or bad
  std::vector<std::string> problems;  // one message per line not taken, for standard error
};

ChoicesReading ParseChoices(std::string_view text);

std::string FormatChoices(const Choices& choices);
