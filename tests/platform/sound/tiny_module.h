// A tiny valid ProTracker module built in memory: one pattern, one looping square-wave sample.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

namespace tiny_module {

// Where the parts lie in the file (the ProTracker layout).
constexpr std::size_t kHeaderBytes = 1084;
constexpr std::size_t kPatternBytes = 64 * 4 * 4;  // with four channels
constexpr std::size_t kSampleBytes = 32;
constexpr std::size_t kFileBytes = kHeaderBytes + kPatternBytes + kSampleBytes;

// Row 0 of the one pattern plays the sample on channel 1; the sample loops, so the note sounds for the whole
// 7.68 s pattern and the song then loops. Four channels carry the "M.K." tag; 1 to 9 channels "nCHN".
inline std::vector<unsigned char> Build(int channels = 4) {
  const std::size_t patternBytes = 64 * 4 * static_cast<std::size_t>(channels);
  std::vector<unsigned char> mod(kHeaderBytes + patternBytes + kSampleBytes, 0);
  std::memcpy(mod.data(), "brixel tiny", 11);
  unsigned char* sample = mod.data() + 20;
  std::memcpy(sample, "square", 6);
  sample[23] = kSampleBytes / 2;  // length in 16-bit words, big-endian
  sample[25] = 64;                // full volume
  sample[29] = kSampleBytes / 2;  // loop over the whole sample
  for (int unused = 1; unused < 31; ++unused) {
    mod[20 + unused * 30 + 29] = 1;  // a loop length of one word means "no loop"
  }
  mod[950] = 1;    // one position in the song
  mod[951] = 127;  // restart byte
  if (channels == 4) {
    std::memcpy(mod.data() + 1080, "M.K.", 4);
  } else {
    mod[1080] = static_cast<unsigned char>('0' + channels);
    std::memcpy(mod.data() + 1081, "CHN", 3);
  }
  constexpr int kPeriod = 428;  // C-2
  unsigned char* cell = mod.data() + kHeaderBytes;
  cell[0] = (kPeriod >> 8) & 0x0F;
  cell[1] = kPeriod & 0xFF;
  cell[2] = 1 << 4;  // sample 1
  for (std::size_t i = 0; i < kSampleBytes; ++i) {
    mod[kHeaderBytes + patternBytes + i] = i < kSampleBytes / 2 ? 100 : static_cast<unsigned char>(-100);
  }
  return mod;
}

}  // namespace tiny_module
