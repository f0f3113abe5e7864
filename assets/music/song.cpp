// Composes the tune: a calm piece in C major at 100 beats a minute, four bars to a pattern, in the form
// intro, A, A', B, B', A, A'', outro, and round again from A.
#include "assets/music/song.h"

#include <array>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/music/instruments.h"

namespace brixel::assets {
namespace {

// Channels, left to right in the mix.
constexpr int kBassChannel = 0;
constexpr int kLeadChannel = 1;
constexpr int kPadChannel = 2;
constexpr int kDrumChannel = 3;

constexpr int kRowsPerBar = 16;  // a row is a sixteenth note
constexpr int kHalfBar = kRowsPerBar / 2;
constexpr int kBarsPerPattern = kRowsPerPattern / kRowsPerBar;

// Effect commands.
constexpr int kArpeggioNone = 0x0;
constexpr int kVibrato = 0x4;
constexpr int kSetPanning = 0x8;
constexpr int kPositionJump = 0xB;
constexpr int kSetVolume = 0xC;
constexpr int kExtended = 0xE;
constexpr int kNoteCut = 0xC0;  // extended command ECx: silence the note after x ticks
constexpr int kSetSpeed = 0xF;

void fail(const std::string& reason) {
  throw std::invalid_argument("song: " + reason);
}

// Pitch names such as "C4", "F#3" or "Bb4" as MIDI numbers (C4 = 60).
int parse_pitch(const std::string& name) {
  static const std::array<int, 7> kLetters = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    fail("bad pitch '" + name + "'");
  int pc = kLetters[static_cast<std::size_t>(name[0] - 'A')];
  std::size_t at = 1;
  if (name[at] == '#') {
    ++pc;
    ++at;
  } else if (name[at] == 'b') {
    --pc;
    ++at;
  }
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9')
    fail("bad pitch '" + name + "'");
  return 12 * (name[at] - '0' + 1) + pc;
}

// A pitch as a note of an instrument whose middle C lies `c4_note` notes up the format's range.
int note_for(int midi, int c4_note) {
  const int note = midi - 60 + c4_note;
  if (note < 0 || note >= kNoteCount)
    fail("pitch " + std::to_string(midi) + " is out of the instrument's range");
  return note;
}
constexpr int kLeadC4 = 12;  // the lead sounds C4 on C-2
constexpr int kLowC4 = 24;   // bass and pads sound C4 on C-3

struct Chord {
  int root = 0;  // pitch class, C = 0
  bool minor = false;
};

Chord parse_chord(const std::string& name) {
  Chord chord;
  const int pitch =
      parse_pitch(name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1) + "4");
  chord.root = pitch % 12;
  chord.minor = name.back() == 'm';
  return chord;
}

// Tokens "pitch/rows" or "r/rows"; with `relative`, the pitch is a number of semitones above the chord's
// root. A trailing '.' marks a short note, cut just before the next.
struct Event {
  bool rest = false;
  int pitch = 0;
  int rows = 0;
  bool short_note = false;
};

std::vector<Event> parse_events(const std::string& text, bool relative, int expected_rows) {
  std::vector<Event> events;
  std::istringstream in(text);
  std::string token;
  int total = 0;
  while (in >> token) {
    Event e;
    if (token.back() == '.') {
      e.short_note = true;
      token.pop_back();
    }
    const auto slash = token.find('/');
    if (slash == std::string::npos)
      fail("token '" + token + "' has no length");
    const std::string head = token.substr(0, slash);
    e.rows = std::stoi(token.substr(slash + 1));
    if (e.rows <= 0)
      fail("token '" + token + "' has no length");
    if (head == "r") {
      e.rest = true;
    } else {
      e.pitch = relative ? std::stoi(head) : parse_pitch(head);
    }
    total += e.rows;
    events.push_back(e);
  }
  if (total != expected_rows) {
    fail("'" + text + "' lasts " + std::to_string(total) + " rows, not " + std::to_string(expected_rows));
  }
  return events;
}

// The parts of one four-bar pattern.
enum class PadStyle { kHold, kPulse };
struct BassStyle {
  const char* first_half;  // semitones over the chord's root
  const char* second_half;
};
struct Section {
  const char* chords;  // one per bar; "G:C" splits a bar between two chords
  const char* melody;  // the lead's notes over the four bars
  BassStyle bass;
  PadStyle pad;
  std::array<const char*, kBarsPerPattern> drums;  // one line of sixteen steps per bar
};

constexpr BassStyle kBassIntro{"0/8", "0/4. 7/4."};
constexpr BassStyle kBassGroove{"0/3. 0/1. 0/2. 12/2.", "0/2. 7/2. 12/2. 7/2."};
constexpr BassStyle kBassDrive{"0/2. 0/2. 12/2. 0/2.", "0/2. 0/2. 7/2. 12/2."};

// Drum steps: K kick, k soft kick, S snare, g ghost snare, h closed hat, H open hat.
constexpr const char* kIntroBeat = "K...h...K...h...";
constexpr const char* kIntroLeadIn = "K...h...K.h.S.S.";
constexpr const char* kGroove = "K.h.S.h.K.hkS.h.";
constexpr const char* kGrooveOpen = "K.h.S.h.K.hkS.hH";
constexpr const char* kGrooveSkip = "K.h.S.hkK.h.S.hh";
constexpr const char* kDrive = "K.hhS.hhK.hhS.hh";
constexpr const char* kDriveOpen = "K.hhS.hkK.hhS.hH";
constexpr const char* kFillA = "K.h.S.h.SgSgS.SS";
constexpr const char* kFillB = "K.h.S.h.S.SgSSSS";

// The form. Each melody phrase answers the one before it; the B part climbs and hands back to A on the
// dominant, and the outro settles on G so that the jump back to A resolves.
const std::array<Section, 7> kSections = {{
    {"C Am F G",
     "r/48 G4/4 A4/4 B4/4 D5/4",
     kBassIntro,
     PadStyle::kHold,
     {kIntroBeat, kIntroBeat, kIntroBeat, kIntroLeadIn}},
    {"C Am F G",
     "G4/4 C5/4 E5/6 D5/2  C5/4 A4/4 E4/8  F4/4 A4/4 C5/4 A4/4  B4/4 D5/4 G4/8",
     kBassGroove,
     PadStyle::kHold,
     {kGroove, kGroove, kGroove, kGrooveOpen}},
    {"C Am F G:C",
     "G4/4 C5/4 E5/6 G5/2  A5/4 G5/4 E5/8  F5/4 E5/4 D5/4 C5/4  D5/4 B4/4 C5/8",
     kBassGroove,
     PadStyle::kHold,
     {kGroove, kGrooveSkip, kGroove, kFillA}},
    {"F G Em Am",
     "A5/2 G5/2 F5/4 C5/4 A4/4  B4/2 C5/2 D5/4 G5/8  G5/2 E5/2 B4/4 E5/4 G5/4  A5/6 G5/2 E5/8",
     kBassDrive,
     PadStyle::kPulse,
     {kDrive, kDrive, kDrive, kDriveOpen}},
    {"F G Am G",
     "A5/2 G5/2 F5/4 C5/4 F5/4  G5/2 F5/2 D5/4 B4/4 D5/4  E5/2 D5/2 C5/4 A4/4 C5/4  B4/4 D5/4 G5/6 F5/2",
     kBassDrive,
     PadStyle::kPulse,
     {kDrive, kDrive, kDriveOpen, kFillB}},
    {"C Am F G",
     "C5/2 E5/2 G5/4 E5/4 C5/2 D5/2  E5/4 C5/4 A4/8  A4/2 C5/2 F5/4 E5/4 C5/4  D5/4 B4/4 G4/4 B4/4",
     kBassGroove,
     PadStyle::kHold,
     {kGroove, kGrooveSkip, kGroove, kGrooveOpen}},
    {"C Am F G",
     "E5/8 D5/4 C5/4  C5/8 B4/4 A4/4  A4/4 C5/4 F5/8  D5/8 r/8",
     kBassGroove,
     PadStyle::kHold,
     {kGroove, kGroove, kGrooveSkip, kFillA}},
}};
// Intro, A, A', B, B', A, A'', outro: 8 patterns of 9.6 seconds.
constexpr std::array<int, 8> kOrder = {0, 1, 2, 3, 4, 1, 5, 6};
// Where the loop goes back to: A, after the intro.
constexpr int kLoopOrder = 1;

class Writer {
 public:
  explicit Writer(Pattern& pattern) : pattern_(pattern) {}

  void note(int row, int channel, int note, int sample) {
    Cell& c = cell(row, channel);
    if (c.period != 0)
      fail("two notes on row " + std::to_string(row) + " of channel " + std::to_string(channel));
    c.period = note_period(note);
    c.sample = sample;
  }
  void effect(int row, int channel, int command, int param) {
    Cell& c = cell(row, channel);
    if (c.effect != kArpeggioNone || c.param != 0) {
      fail("two effects on row " + std::to_string(row) + " of channel " + std::to_string(channel));
    }
    c.effect = command;
    c.param = param;
  }

 private:
  Cell& cell(int row, int channel) {
    if (row < 0 || row >= kRowsPerPattern)
      fail("row out of the pattern");
    return pattern_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
  }
  Pattern& pattern_;
};

// The chord sounding in each half bar of the pattern.
std::array<Chord, kBarsPerPattern * 2> chords_of(const Section& section) {
  std::array<Chord, kBarsPerPattern * 2> halves{};
  std::istringstream in(section.chords);
  std::string bar;
  int index = 0;
  while (in >> bar) {
    if (index >= kBarsPerPattern)
      fail(std::string("too many bars in '") + section.chords + "'");
    const auto colon = bar.find(':');
    const Chord first = parse_chord(bar.substr(0, colon));
    const Chord second = colon == std::string::npos ? first : parse_chord(bar.substr(colon + 1));
    halves[static_cast<std::size_t>(index * 2)] = first;
    halves[static_cast<std::size_t>(index * 2 + 1)] = second;
    ++index;
  }
  if (index != kBarsPerPattern)
    fail(std::string("too few bars in '") + section.chords + "'");
  return halves;
}

void write_melody(Writer& w, const Section& section) {
  int row = 0;
  bool sounding = false;
  for (const Event& e : parse_events(section.melody, false, kRowsPerPattern)) {
    if (e.rest) {
      // A rest silences the note before it; a pattern that opens with a rest follows one that ended in one.
      if (sounding)
        w.effect(row, kLeadChannel, kSetVolume, 0);
    } else {
      w.note(row, kLeadChannel, note_for(e.pitch, kLeadC4), kLead);
      // Held notes start to sing after a moment, as a player leans into them.
      for (int r = row + 3; e.rows >= 6 && r < row + e.rows; ++r)
        w.effect(r, kLeadChannel, kVibrato, 0x51);
    }
    sounding = !e.rest;
    row += e.rows;
  }
}

// The bass sits between E2 and D#3, whatever the chord, so the line never jumps by more than an octave.
int bass_root(const Chord& chord) {
  return 36 + chord.root + (chord.root < 4 ? 12 : 0);
}
// The pads' roots sit between E3 and D#4, under the melody.
int pad_root(const Chord& chord) {
  return 48 + chord.root + (chord.root < 4 ? 12 : 0);
}

void write_bass(Writer& w, const Section& section, const std::array<Chord, kBarsPerPattern * 2>& halves) {
  for (int half = 0; half < kBarsPerPattern * 2; ++half) {
    const char* line = half % 2 == 0 ? section.bass.first_half : section.bass.second_half;
    int row = half * kHalfBar;
    for (const Event& e : parse_events(line, true, kHalfBar)) {
      if (!e.rest) {
        w.note(row, kBassChannel,
               note_for(bass_root(halves[static_cast<std::size_t>(half)]) + e.pitch, kLowC4), kBass);
        if (e.short_note)
          w.effect(row + e.rows - 1, kBassChannel, kExtended, kNoteCut | 4);
      }
      row += e.rows;
    }
  }
}

void write_pad(Writer& w, const Section& section, const std::array<Chord, kBarsPerPattern * 2>& halves) {
  for (int half = 0; half < kBarsPerPattern * 2; ++half) {
    const Chord& chord = halves[static_cast<std::size_t>(half)];
    const bool changed = half == 0 || chord.root != halves[static_cast<std::size_t>(half - 1)].root ||
                         chord.minor != halves[static_cast<std::size_t>(half - 1)].minor;
    if (half % 2 == 0 || changed || section.pad == PadStyle::kPulse) {
      w.note(half * kHalfBar, kPadChannel, note_for(pad_root(chord), kLowC4),
             chord.minor ? kPadMinor : kPadMajor);
    }
  }
}

void write_drums(Writer& w, const Section& section) {
  for (int bar = 0; bar < kBarsPerPattern; ++bar) {
    const std::string steps = section.drums[static_cast<std::size_t>(bar)];
    if (steps.size() != kRowsPerBar)
      fail("drum line '" + steps + "' is not sixteen steps");
    for (int step = 0; step < kRowsPerBar; ++step) {
      const int row = bar * kRowsPerBar + step;
      switch (steps[static_cast<std::size_t>(step)]) {
        case 'K':
          w.note(row, kDrumChannel, kDrumNote, kKick);
          break;
        case 'k':
          w.note(row, kDrumChannel, kDrumNote, kKick);
          w.effect(row, kDrumChannel, kSetVolume, 34);
          break;
        case 'S':
          w.note(row, kDrumChannel, kDrumNote, kSnare);
          break;
        case 'g':
          w.note(row, kDrumChannel, kDrumNote, kSnare);
          w.effect(row, kDrumChannel, kSetVolume, 16);
          break;
        case 'h':
          w.note(row, kDrumChannel, kHatNote, kHat);
          // Hats off the eighth-note grid are lighter, which gives the beat its swing of accents.
          if (step % 2 != 0)
            w.effect(row, kDrumChannel, kSetVolume, 15);
          break;
        case 'H':
          w.note(row, kDrumChannel, kHatNote, kOpenHat);
          break;
        case '.':
          break;
        default:
          fail("unknown drum step in '" + steps + "'");
      }
    }
  }
}

}  // namespace

Module compose_song() {
  Module module;
  module.title = "Brixel";
  module.samples = make_instruments();
  for (const Section& section : kSections) {
    Pattern pattern;
    Writer w(pattern);
    const auto halves = chords_of(section);
    write_melody(w, section);
    write_bass(w, section, halves);
    write_pad(w, section, halves);
    write_drums(w, section);
    module.patterns.push_back(pattern);
  }

  // Settings at the top of the intro, which hold for the whole song: the channels drawn in from the hard
  // left/right of the old hardware towards the middle, then six ticks a row at 100 beats a minute.
  Writer start(module.patterns[static_cast<std::size_t>(kOrder.front())]);
  start.effect(0, kBassChannel, kSetPanning, 0x80);
  start.effect(0, kLeadChannel, kSetPanning, 0x60);
  start.effect(0, kPadChannel, kSetPanning, 0xA8);
  start.effect(0, kDrumChannel, kSetPanning, 0x80);
  start.effect(1, kLeadChannel, kSetSpeed, 6);
  start.effect(1, kPadChannel, kSetSpeed, 100);

  // The outro's last row jumps back to the groove's first pattern, which is where the loop closes: the sparse
  // intro is heard once, at the start.
  Writer end(module.patterns[static_cast<std::size_t>(kOrder.back())]);
  end.effect(kRowsPerPattern - 1, kLeadChannel, kPositionJump, kLoopOrder);

  module.order.assign(kOrder.begin(), kOrder.end());
  return module;
}

}  // namespace brixel::assets
