// A four-channel ProTracker module in memory, and its encoding as an "M.K." file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brixel::assets {

constexpr int kChannels = 4;
constexpr int kRowsPerPattern = 64;
constexpr int kSampleSlots = 31;
// Notes the format can carry, from C-1 (0) to B-3 (35).
constexpr int kNoteCount = 36;

// An 8-bit signed sample. A loop of zero length means the sample plays once.
struct Sample {
  std::string name;
  std::vector<std::int8_t> data;
  int volume = 64;  // 0 to 64
  std::size_t loop_start = 0;
  std::size_t loop_length = 0;
};

// One channel on one row. period 0 means no note, sample 0 keeps the channel's sample; effect and param are
// the command nibble and its byte (0/0 is no effect).
struct Cell {
  int period = 0;
  int sample = 0;
  int effect = 0;
  int param = 0;
};

struct Pattern {
  std::array<std::array<Cell, kChannels>, kRowsPerPattern> rows{};
};

struct Module {
  std::string title;
  std::vector<Sample> samples;  // slot 1 first; at most 31
  std::vector<int> order;       // pattern numbers, played in turn
  std::vector<Pattern> patterns;
};

// The Amiga period of a note at finetune 0; throws std::out_of_range outside 0 to 35.
int note_period(int note);

// The whole file. Throws std::invalid_argument with the reason when the module does not fit the format
// (too many samples or patterns, a sample over 128 KiB, a loop outside its sample, a field out of range).
std::vector<std::uint8_t> encode_mod(const Module& module);

}  // namespace brixel::assets
