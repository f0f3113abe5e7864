// libFuzzer target: any bytes as a score file, a choices file or a typed name must read without fault, and
// what the game writes back must read again as the same thing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Choices.h"
#include "model/HighScoreFile.h"
#include "model/PlayerName.h"

namespace {

// Traps instead of returning, so libFuzzer records the input that broke a rule as a crash.
void Check(bool holds) {
  if (!holds) {
    __builtin_trap();
  }
}

// Counts every byte that is not a continuation byte (top bits 10), so the two-byte "é" counts as
// one.
std::size_t CountCharacters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) {
    count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }
  return count;
}

// An unreadable text must leave no categories; a readable one, once written, must read again
// without problems and write back to the same text. Every kept entry must stay within the rank
// count and score range and have a clean name.
void CheckScores(std::string_view text) {
  const HighScoreReading reading = ParseHighScores(text);
  if (!reading.readable) {
    Check(reading.book.categories.empty());
    return;
  }
  const std::string written = FormatHighScores(reading.book);
  const HighScoreReading again = ParseHighScores(written);
  Check(again.readable && again.problems.empty());
  Check(FormatHighScores(again.book) == written);
  for (const HighScoreBook::Category& category : reading.book.categories) {
    Check(category.table.entries.size() <= static_cast<std::size_t>(HighScoreRanks));
    for (const HighScoreEntry& entry : category.table.entries) {
      Check(IsCleanName(entry.name) && entry.score >= 1 && entry.score <= MaxHighScore);
    }
  }
}

// Unreadable text is checked too, since its all-default choices must still write and read back
// equal.
void CheckChoices(std::string_view text) {
  const ChoicesReading reading = ParseChoices(text);
  const ChoicesReading again = ParseChoices(FormatChoices(reading.choices));
  Check(again.readable && again.problems.empty() && again.choices == reading.choices);
}

// CleanName must be idempotent and must keep names within MaxNameCharacters, counted in characters
// rather than bytes.
void CheckName(std::string_view text) {
  const std::string name = CleanName(text);
  Check(CleanName(name) == name);
  Check(CountCharacters(name) <= static_cast<std::size_t>(MaxNameCharacters));
  Check(name.empty() || IsCleanName(name));
}

}  // namespace

// Each input is tried as all three kinds of text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckScores(text);
  CheckChoices(text);
  CheckName(text);
  return 0;
}
