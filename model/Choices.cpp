// The player's remembered choices and their file's text: tile set, sound, speed-game level and time, last
// name.
#include "model/Choices.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "model/PlayerName.h"
#include "model/TextLines.h"

namespace {

constexpr std::string_view HeaderWord = "brixel-choices ";
constexpr std::size_t MaxLineBytes = 256;
constexpr std::array<std::string_view, 3> TileSetWords = {"spheres", "apples", "original"};

bool ParseSmallNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 2 || text[0] < '0' || text[0] > '9') {
    return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Takes one line's choice into choices; false when the key is unknown or the value not one of its own.
bool TakeChoice(std::string_view key, std::string_view value, Choices& choices) {
  if (key == "tileset") {
    for (std::size_t i = 0; i < TileSetWords.size(); ++i) {
      if (value == TileSetWords[i]) {
        choices.tileSet = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }
  if (key == "sound") {
    if (value != "on" && value != "off") {
      return false;
    }
    choices.soundOn = value == "on";
    return true;
  }
  int number = 0;
  if (key == "speed-level") {
    if (!ParseSmallNumber(value, number) || number < 1 || number > 6) {
      return false;
    }
    choices.speedLevel = number;
    return true;
  }
  if (key == "speed-time") {
    if (!ParseSmallNumber(value, number) || !IsSpeedMinutes(number)) {
      return false;
    }
    choices.speedMinutes = number;
    return true;
  }
  if (key == "last-name") {
    // An empty value means no name was entered yet; anything else must be a name the game could have kept.
    if (!value.empty() && !IsCleanName(value)) {
      return false;
    }
    choices.lastName = std::string(value);
    return true;
  }
  return false;
}

}  // namespace

bool IsSpeedMinutes(int minutes) {
  return minutes == 1 || minutes == 2 || minutes == 5 || minutes == 10;
}

ChoicesReading ParseChoices(std::string_view text) {
  ChoicesReading reading;
  const std::vector<std::string_view> lines = TextLines(text);
  const std::string_view header = lines.front();
  if (text.empty()) {
    reading.unreadableReason = "the file is empty";
  } else if (!header.starts_with(HeaderWord)) {
    reading.unreadableReason = "not a choices file";
  } else if (header != ChoicesFileHeader) {
    reading.unreadableReason = "a format version this game does not know";
  }
  if (!reading.unreadableReason.empty()) {
    reading.readable = false;
    return reading;
  }
  for (std::size_t index = 1; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    const int lineNumber = static_cast<int>(index) + 1;
    if (line.empty()) {
      continue;
    }
    const std::size_t equals = line.find('=');
    if (line.size() > MaxLineBytes || equals == std::string_view::npos ||
        !TakeChoice(line.substr(0, equals), line.substr(equals + 1), reading.choices)) {
      reading.problems.push_back("line " + std::to_string(lineNumber) +
                                 ": not a choice of this game, skipped");
    }
  }
  return reading;
}

std::string FormatChoices(const Choices& choices) {
  const bool knownSet = choices.tileSet >= 0 && choices.tileSet < static_cast<int>(TileSetWords.size());
  std::string text = std::string(ChoicesFileHeader) + "\n";
  text += "tileset=" + std::string(TileSetWords[knownSet ? choices.tileSet : 0]) + "\n";
  text += std::string("sound=") + (choices.soundOn ? "on" : "off") + "\n";
  text += "speed-level=" + std::to_string(choices.speedLevel) + "\n";
  text += "speed-time=" + std::to_string(choices.speedMinutes) + "\n";
  text += "last-name=" + choices.lastName + "\n";
  return text;
}
