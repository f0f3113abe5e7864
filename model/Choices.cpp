// The player's remembered choices and their file's text: tile set, sound, speed-game level and time, last
// name, spoken play.
#include "model/Choices.h"

#include <charconv>
#include <cstddef>

#include "model/PlayerName.h"
#include "model/TextLines.h"
#include "model/TileSetNames.h"

namespace {

constexpr std::string_view HeaderWord = "brixel-choices ";
constexpr std::size_t MaxLineBytes = 256;

bool ParseSmallNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 2 || text[0] < '0' || text[0] > '9') {
    return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool TakeTileSet(std::string_view value, Choices& choices) {
  for (const TileSetName& name : TileSetNames) {
    if (value == name.word) {
      choices.tileSet = name.set;
      return true;
    }
  }
  return false;
}

std::string GiveTileSet(const Choices& choices) {
  const bool known = choices.tileSet >= 0 && static_cast<std::size_t>(choices.tileSet) < TileSetCount;
  return TileSetNames[known ? choices.tileSet : 0].word;
}

bool TakeSound(std::string_view value, Choices& choices) {
  if (value != "on" && value != "off") {
    return false;
  }
  choices.soundOn = value == "on";
  return true;
}

std::string GiveSound(const Choices& choices) {
  return choices.soundOn ? "on" : "off";
}

bool TakeSpeedLevel(std::string_view value, Choices& choices) {
  int number = 0;
  if (!ParseSmallNumber(value, number) || number < 1 || number > 6) {
    return false;
  }
  choices.speedLevel = number;
  return true;
}

std::string GiveSpeedLevel(const Choices& choices) {
  return std::to_string(choices.speedLevel);
}

bool TakeSpeedTime(std::string_view value, Choices& choices) {
  int number = 0;
  if (!ParseSmallNumber(value, number) || !IsSpeedMinutes(number)) {
    return false;
  }
  choices.speedMinutes = number;
  return true;
}

std::string GiveSpeedTime(const Choices& choices) {
  return std::to_string(choices.speedMinutes);
}

bool TakeLastName(std::string_view value, Choices& choices) {
  // An empty value means no name was entered yet; anything else must be a name the game could have kept.
  if (!value.empty() && !IsCleanName(value)) {
    return false;
  }
  choices.lastName = std::string(value);
  return true;
}

std::string GiveLastName(const Choices& choices) {
  return choices.lastName;
}

constexpr std::string_view SpeechWords[] = {"desktop", "on", "off"};  // in SpeechChoice's order

bool TakeSpeech(std::string_view value, Choices& choices) {
  for (std::size_t index = 0; index < std::size(SpeechWords); ++index) {
    if (value == SpeechWords[index]) {
      choices.speech = static_cast<SpeechChoice>(index);
      return true;
    }
  }
  return false;
}

std::string GiveSpeech(const Choices& choices) {
  return std::string(SpeechWords[static_cast<std::size_t>(choices.speech)]);
}

// One row per kept choice, in the order the file is written: its key, how a value is taken (false when it
// is not one of its own) and how it is written.
struct ChoiceRow {
  std::string_view key;
  bool (*take)(std::string_view value, Choices& choices);
  std::string (*give)(const Choices& choices);
};

constexpr ChoiceRow ChoiceRows[] = {
    {"tileset", TakeTileSet, GiveTileSet},           {"sound", TakeSound, GiveSound},
    {"speed-level", TakeSpeedLevel, GiveSpeedLevel}, {"speed-time", TakeSpeedTime, GiveSpeedTime},
    {"last-name", TakeLastName, GiveLastName},       {"speech", TakeSpeech, GiveSpeech},
};

// Takes one line's choice into choices; false when the key is unknown or the value not one of its own.
bool TakeChoice(std::string_view key, std::string_view value, Choices& choices) {
  for (const ChoiceRow& row : ChoiceRows) {
    if (key == row.key) {
      return row.take(value, choices);
    }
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
  std::string text = std::string(ChoicesFileHeader) + "\n";
  for (const ChoiceRow& row : ChoiceRows) {
    text += std::string(row.key) + "=" + row.give(choices) + "\n";
  }
  return text;
}
