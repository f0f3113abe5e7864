// The song's instruments, synthesised: a bass, a lead, two chord pads, four drums and a bell.
#pragma once

#include <vector>

#include "assets/music/module.h"

namespace brixel::assets {

// Sample slots (1-based, as patterns name them).
enum Instrument : int {
  kBass = 1,      // one cycle is 64 samples: note C-2 sounds as C3
  kLead = 2,      // one cycle is 32 samples: note C-2 sounds as C4
  kPadMajor = 3,  // a major triad on its root; root cycle 64 samples, so C-3 gives a C major chord from C4
  kPadMinor = 4,  // the same for a minor triad
  kKick = 5,
  kSnare = 6,
  kHat = 7,
  kOpenHat = 8,
  kBell = 9,  // one-shot; note C-2 sounds as C5
};

// The notes the drums are tuned for: each sounds as designed only when played on this note.
constexpr int kDrumNote = 24;  // C-3
constexpr int kHatNote = 35;   // B-3, the highest rate the format has, for the cymbals' brightness

// All nine samples in slot order.
std::vector<Sample> make_instruments();

}  // namespace brixel::assets
