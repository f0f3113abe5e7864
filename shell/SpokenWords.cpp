// The words of spoken play, made from what the game knows; nothing here speaks.
#include "shell/SpokenWords.h"

#include <cstddef>

#include "presentation/Texts.h"

namespace {

// Each code's tile in each set, as assets/pictures draws it: the emblems are the same in every set, the sixth
// colour and the light one differ. Whole names, so that each language makes the colour agree with its emblem.
constexpr UINT TileNames[TileSetCount][6] = {
    {IDS_TILE_RED_HEART, IDS_TILE_BLUE_DIAMOND, IDS_TILE_GREEN_CRESCENT, IDS_TILE_YELLOW_STAR,
     IDS_TILE_SILVER_RING, IDS_TILE_PURPLE_DOTS},  // spheres
    {IDS_TILE_RED_HEART, IDS_TILE_BLUE_DIAMOND, IDS_TILE_GREEN_CRESCENT, IDS_TILE_YELLOW_STAR,
     IDS_TILE_SILVER_RING, IDS_TILE_PINK_DOTS},  // apples
    {IDS_TILE_RED_HEART, IDS_TILE_BLUE_DIAMOND, IDS_TILE_GREEN_CRESCENT, IDS_TILE_YELLOW_STAR,
     IDS_TILE_GREY_RING, IDS_TILE_BLACK_DOTS},  // original
};

// A count in the form its number asks for: one for 1, "few" for 2 to 4 and 22 to 24 and so on (but not 12 to
// 14), "many" for the rest. Polish needs all three; the other languages write one plural twice.
std::string Counted(int count, UINT one, UINT few, UINT many) {
  const int lastDigit = count % 10;
  const int lastTwo = count % 100;
  const bool isFew = lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14);
  return FormatText(count == 1 ? one : isFew ? few : many, count);
}

void Join(std::string& phrase, const std::string& part) {
  if (!part.empty()) {
    phrase = phrase.empty() ? part : FormatText(IDS_SPOKEN_JOIN, phrase.c_str(), part.c_str());
  }
}

std::string TimeAmount(int seconds) {
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  if (minutes == 0) {
    return Counted(rest, IDS_SPOKEN_SECONDS_ONE, IDS_SPOKEN_SECONDS_FEW, IDS_SPOKEN_SECONDS_MANY);
  }
  const std::string whole =
      Counted(minutes, IDS_SPOKEN_MINUTES_ONE, IDS_SPOKEN_MINUTES_FEW, IDS_SPOKEN_MINUTES_MANY);
  if (rest == 0) {
    return whole;
  }
  return FormatText(
      IDS_SPOKEN_MINUTES_AND_SECONDS, whole.c_str(),
      Counted(rest, IDS_SPOKEN_SECONDS_ONE, IDS_SPOKEN_SECONDS_FEW, IDS_SPOKEN_SECONDS_MANY).c_str());
}

}  // namespace

std::string TileName(TileSet set, char code) {
  const int index = code - 'a';
  const auto row = static_cast<std::size_t>(set);
  if (index < 0 || index >= 6 || row >= TileSetCount) {
    return LoadText(IDS_SPOKEN_EMPTY);
  }
  return LoadText(TileNames[row][index]);
}

std::string CellPhrase(TileSet set, char code, int groupSize) {
  const std::string name = TileName(set, code);
  const bool isTile = code >= 'a' && code <= 'f' && static_cast<std::size_t>(set) < TileSetCount;
  if (!isTile || groupSize < 2) {
    return name;
  }
  return FormatText(IDS_SPOKEN_GROUP, name.c_str(), groupSize, groupSize * groupSize);
}

std::string PlacePhrase(int row, int column) {
  return FormatText(IDS_SPOKEN_PLACE, row + 1, column + 1);
}

std::string AfterPressPhrase(int pointsGained, int score, int levelReached, bool gameOver, int finalScore) {
  std::string phrase;
  if (pointsGained > 0) {
    Join(phrase, FormatText(IDS_SPOKEN_GAINED, pointsGained, score));
  }
  if (levelReached > 0) {
    Join(phrase, FormatText(IDS_SPOKEN_LEVEL_REACHED, levelReached));
  }
  if (gameOver) {
    Join(phrase, FormatText(IDS_SPOKEN_GAME_OVER, finalScore));
  }
  return phrase;
}

std::string TimeLeftPhrase(int seconds) {
  if (seconds <= 0) {
    return LoadText(IDS_SPOKEN_TIME_UP);
  }
  return FormatText(IDS_SPOKEN_TIME_LEFT, TimeAmount(seconds).c_str());
}

std::string StatusPhrase(int level, int score, int secondsLeft) {
  if (secondsLeft < 0) {
    return FormatText(IDS_SPOKEN_STATUS, level, score);
  }
  return FormatText(IDS_SPOKEN_STATUS_TIMED, level, score, TimeLeftPhrase(secondsLeft).c_str());
}

std::string WelcomePhrase() {
  return LoadText(IDS_SPOKEN_WELCOME);
}

std::string SpokenTitle() {
  return LoadText(IDS_SPOKEN_TITLE);
}

std::string NewGamePhrase(bool speed, const std::string& cover, const std::string& coverDetail, int level,
                          int score) {
  std::string phrase = LoadText(speed ? IDS_SPOKEN_SPEED_GAME : IDS_SPOKEN_NEW_GAME);
  for (const std::string& part : {cover, coverDetail, StatusPhrase(level, score, -1)}) {
    Join(phrase, part);
  }
  return phrase;
}

std::string NoClockPhrase() {
  return LoadText(IDS_SPOKEN_NO_CLOCK);
}

std::string NoCursorPhrase() {
  return LoadText(IDS_SPOKEN_NO_CURSOR);
}

int ClockSeconds(const std::string& clock) {
  const std::size_t colon = clock.find(':');
  if (colon == std::string::npos || colon == 0 || clock.size() != colon + 3) {
    return -1;
  }
  int minutes = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    if (clock[i] < '0' || clock[i] > '9') {
      return -1;
    }
    minutes = minutes * 10 + (clock[i] - '0');
  }
  const char tens = clock[colon + 1];
  const char units = clock[colon + 2];
  if (tens < '0' || tens > '5' || units < '0' || units > '9') {
    return -1;
  }
  return minutes * 60 + (tens - '0') * 10 + (units - '0');
}
