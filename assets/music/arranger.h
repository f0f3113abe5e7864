// How a section of the tune is written down (chords, melody, bass, pads, drums, bell) and how it becomes one
// four-bar pattern of the module.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "assets/music/instruments.h"
#include "assets/music/module.h"

namespace brixel::assets {

constexpr int kRowsPerBar = 16;  // a row is a sixteenth note
constexpr int kBarsPerPattern = kRowsPerPattern / kRowsPerBar;

// Channels, left to right in the mix. The drum channel carries the bell where a section has no drums.
constexpr int kBassChannel = 0;
constexpr int kLeadChannel = 1;
constexpr int kPadChannel = 2;
constexpr int kDrumChannel = 3;

enum class PadStyle { kHold, kPulse };

// A line over each half bar, in semitones over the chord's root: tokens "interval/rows", "r/rows" for a rest
// or "-/rows" to hold the note before; a trailing '.' cuts the note just before the next.
struct BassStyle {
  const char* first_half;
  const char* second_half;
};

// The bell running over the chords, each half bar: tokens "degree/rows" with degrees 1 (root), 3 (the third,
// major or minor as the chord is), 5, 8 (the octave), 10 and 12 (third and fifth an octave up), or "r/rows".
struct ArpStyle {
  const char* first_half;
  const char* second_half;
};

// Each part's level in a section, in percent of its full level (its sample's volume).
struct Levels {
  int melody = 100;
  int bass = 100;
  int pad = 100;
  int drums = 100;
  int bell = 100;
};

// Drum steps, sixteen to a bar: K kick, k soft kick, S snare, g ghost snare, h closed hat (lighter off the
// eighths), H open hat, t and T high and low toms, '.' nothing.
struct Section {
  const char* chords;              // one per bar; "G:C" splits a bar between two chords
  const char* melody = "r/64";     // the lead channel's notes over the four bars, as "pitch/rows" or "r/rows"
  Instrument voice = kLead;        // what plays the melody: the lead, or the bell
  BassStyle bass{"0/8", "-/8"};    // the bass line's shape
  PadStyle pad = PadStyle::kHold;  // chords held, or struck every half bar
  std::array<const char*, kBarsPerPattern> drums{};  // a line per bar; none where the drums rest
  const char* bell = nullptr;     // a melody for the bell on the drum channel, in bars without drums
  const ArpStyle* arp = nullptr;  // or the bell arpeggiating the chords there
  Levels levels;
};

// The section as one pattern. `samples` give each part its full level. Throws std::invalid_argument if the
// section does not fit (a bar of the wrong length, a note out of an instrument's range, two notes or two
// effects on one cell).
Pattern arrange(const Section& section, const std::vector<Sample>& samples);

// Throws std::invalid_argument with "song: " and the reason.
[[noreturn]] void fail_score(const std::string& reason);

}  // namespace brixel::assets
