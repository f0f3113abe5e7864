// The words of spoken play, made from what the game knows; nothing here speaks.
#include "shell/SpokenWords.h"

#include <cstddef>

namespace {

// Each code's colour and emblem in each set, as assets/pictures draws them: the emblems are the same in every
// set, the sixth colour and the light one differ.
constexpr const char* Emblems[6] = {"heart", "diamond", "crescent", "star", "ring", "four dots"};
constexpr const char* Colours[TileSetCount][6] = {
    {"red", "blue", "green", "yellow", "silver", "purple"},  // spheres
    {"red", "blue", "green", "yellow", "silver", "pink"},    // apples
    {"red", "blue", "green", "yellow", "grey", "black"},     // original
};

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void Join(std::string& phrase, const std::string& part) {
  if (!part.empty()) {
    phrase += (phrase.empty() ? "" : ". ") + part;
  }
}

}  // namespace

std::string TileName(TileSet set, char code) {
  const int index = code - 'a';
  const auto row = static_cast<std::size_t>(set);
  if (index < 0 || index >= 6 || row >= TileSetCount) {
    return "Empty";
  }
  return std::string(Colours[row][index]) + " " + Emblems[index];
}

std::string CellPhrase(TileSet set, char code, int groupSize) {
  std::string phrase = TileName(set, code);
  if (phrase != "Empty" && groupSize >= 2) {
    phrase +=
        ", group of " + std::to_string(groupSize) + ", " + std::to_string(groupSize * groupSize) + " points";
  }
  return phrase;
}

std::string PlacePhrase(int row, int column) {
  return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

std::string AfterPressPhrase(int pointsGained, int score, int levelReached, bool gameOver, int finalScore) {
  std::string phrase;
  if (pointsGained > 0) {
    Join(phrase, "plus " + std::to_string(pointsGained) + ", score " + std::to_string(score));
  }
  if (levelReached > 0) {
    Join(phrase, "Level " + std::to_string(levelReached) + ", plus 5000");
  }
  if (gameOver) {
    Join(phrase, "Game over, final score " + std::to_string(finalScore));
  }
  return phrase;
}

std::string TimeLeftPhrase(int seconds) {
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  std::string phrase;
  if (minutes > 0) {
    phrase = Plural(minutes, "minute", "minutes");
  }
  if (rest > 0 || minutes == 0) {
    phrase += (phrase.empty() ? "" : " ") + Plural(rest, "second", "seconds");
  }
  return phrase + " left";
}

std::string StatusPhrase(int level, int score, int secondsLeft) {
  std::string phrase = "Level " + std::to_string(level) + ", score " + std::to_string(score);
  if (secondsLeft >= 0) {
    phrase += ", " + TimeLeftPhrase(secondsLeft);
  }
  return phrase;
}

std::string WelcomePhrase() {
  return "Brixel, spoken play. Arrow keys move, Space removes a group, C says where you are, I the score, "
         "T the time, R repeats, F2 starts a new game, Alt opens the menu.";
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
