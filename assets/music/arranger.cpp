// Writes a section into a pattern: parses its chords and lines, places every note with its level, and adds
// the touches a player would (vibrato on held notes, short bass notes, lighter off-beat hats).
#include "assets/music/arranger.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace brixel::assets {

void fail_score(const std::string& reason) {
  throw std::invalid_argument("song: " + reason);
}

namespace {

constexpr int kHalfBar = kRowsPerBar / 2;

// Effect commands.
constexpr int kArpeggioNone = 0x0;
constexpr int kVibrato = 0x4;
constexpr int kSetVolume = 0xC;
constexpr int kExtended = 0xE;
constexpr int kNoteCut = 0xC0;  // extended command ECx: silence the note after x ticks

// Where middle C (C4) lies on each instrument, in notes up the format's range.
constexpr int kLeadC4 = 12;  // the lead sounds C4 on C-2
constexpr int kLowC4 = 24;   // bass and pads sound C4 on C-3
constexpr int kBellC4 = 0;   // the bell sounds C5 on C-2

// Pitch names such as "C4", "F#3" or "Bb4" as MIDI numbers (C4 = 60).
int parse_pitch(const std::string& name) {
  static const std::array<int, 7> kLetters = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    fail_score("bad pitch '" + name + "'");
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
    fail_score("bad pitch '" + name + "'");
  return 12 * (name[at] - '0' + 1) + pc;
}

// A pitch as a note of an instrument whose middle C lies `c4_note` notes up the format's range.
int note_for(int midi, int c4_note) {
  const int note = midi - 60 + c4_note;
  if (note < 0 || note >= kNoteCount)
    fail_score("pitch " + std::to_string(midi) + " is out of the instrument's range");
  return note;
}

struct Chord {
  int root = 0;  // pitch class, C = 0
  bool minor = false;
  bool operator==(const Chord&) const = default;
};

Chord parse_chord(const std::string& name) {
  Chord chord;
  const int pitch =
      parse_pitch(name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1) + "4");
  chord.root = pitch % 12;
  chord.minor = name.back() == 'm';
  return chord;
}

// Tokens "head/rows": head is a pitch name, a number, 'r' for a rest or '-' to hold. A trailing '.' marks a
// short note, cut just before the next.
struct Event {
  enum Kind { kNote, kRest, kHold } kind = kNote;
  std::string head;
  int rows = 0;
  bool short_note = false;
};

std::vector<Event> parse_events(const std::string& text, int expected_rows) {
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
      fail_score("token '" + token + "' has no length");
    e.head = token.substr(0, slash);
    e.rows = std::stoi(token.substr(slash + 1));
    if (e.rows <= 0)
      fail_score("token '" + token + "' has no length");
    if (e.head == "r")
      e.kind = Event::kRest;
    else if (e.head == "-")
      e.kind = Event::kHold;
    total += e.rows;
    events.push_back(e);
  }
  if (total != expected_rows) {
    fail_score("'" + text + "' lasts " + std::to_string(total) + " rows, not " +
               std::to_string(expected_rows));
  }
  return events;
}

using Halves = std::array<Chord, kBarsPerPattern * 2>;

// The chord sounding in each half bar of the pattern.
Halves chords_of(const Section& section) {
  Halves halves{};
  std::istringstream in(section.chords);
  std::string bar;
  int index = 0;
  while (in >> bar) {
    if (index >= kBarsPerPattern)
      fail_score(std::string("too many bars in '") + section.chords + "'");
    const auto colon = bar.find(':');
    const Chord first = parse_chord(bar.substr(0, colon));
    const Chord second = colon == std::string::npos ? first : parse_chord(bar.substr(colon + 1));
    halves[static_cast<std::size_t>(index * 2)] = first;
    halves[static_cast<std::size_t>(index * 2 + 1)] = second;
    ++index;
  }
  if (index != kBarsPerPattern)
    fail_score(std::string("too few bars in '") + section.chords + "'");
  return halves;
}

class Writer {
 public:
  Writer(Pattern& pattern, const std::vector<Sample>& samples) : pattern_(pattern), samples_(samples) {}

  // A note at `percent` of its sample's full level. A note names its sample, which starts it at the
  // sample's volume; any other level is set on the note itself, so a section's dynamics never depend on what
  // played before it.
  void note(int row, int channel, int note, Instrument sample, double percent) {
    Cell& c = cell(row, channel);
    if (c.period != 0)
      fail_score("two notes on row " + std::to_string(row) + " of channel " + std::to_string(channel));
    c.period = note_period(note);
    c.sample = sample;
    const int full = samples_.at(static_cast<std::size_t>(sample - 1)).volume;
    const int volume = std::clamp(static_cast<int>(std::lround(full * percent / 100)), 0, 64);
    if (volume != full)
      effect(row, channel, kSetVolume, volume);
  }
  void effect(int row, int channel, int command, int param) {
    Cell& c = cell(row, channel);
    if (c.effect != kArpeggioNone || c.param != 0) {
      fail_score("two effects on row " + std::to_string(row) + " of channel " + std::to_string(channel));
    }
    c.effect = command;
    c.param = param;
  }

 private:
  Cell& cell(int row, int channel) {
    if (row < 0 || row >= kRowsPerPattern)
      fail_score("row out of the pattern");
    return pattern_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
  }
  Pattern& pattern_;
  const std::vector<Sample>& samples_;
};

// A melody on a channel: the lead sings held notes with vibrato and stops at rests; the bell rings on.
void write_melody(Writer& w, const char* text, int channel, Instrument voice, int level) {
  int row = 0;
  bool sounding = false;
  for (const Event& e : parse_events(text, kRowsPerPattern)) {
    if (e.kind == Event::kRest) {
      // A rest silences the lead; a pattern that opens with a rest follows one that ended in one.
      if (sounding && voice == kLead)
        w.effect(row, channel, kSetVolume, 0);
      sounding = false;
    } else if (e.kind == Event::kNote) {
      w.note(row, channel, note_for(parse_pitch(e.head), voice == kBell ? kBellC4 : kLeadC4), voice, level);
      // Held notes start to sing after a moment, as a player leans into them.
      for (int r = row + 3; voice == kLead && e.rows >= 6 && r < row + e.rows; ++r)
        w.effect(r, channel, kVibrato, 0x51);
      sounding = true;
    }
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
// The bell's arpeggios start between E4 and D#5, so their top (a twelfth up) stays in its range.
int bell_root(const Chord& chord) {
  return 64 + (chord.root + 8) % 12;
}

void write_bass(Writer& w, const Section& section, const Halves& halves) {
  for (int half = 0; half < kBarsPerPattern * 2; ++half) {
    const char* line = half % 2 == 0 ? section.bass.first_half : section.bass.second_half;
    int row = half * kHalfBar;
    for (const Event& e : parse_events(line, kHalfBar)) {
      if (e.kind == Event::kNote) {
        const int pitch = bass_root(halves[static_cast<std::size_t>(half)]) + std::stoi(e.head);
        w.note(row, kBassChannel, note_for(pitch, kLowC4), kBass, section.levels.bass);
        if (e.short_note) {
          if (e.rows < 2)
            fail_score(std::string("a short bass note needs two rows in '") + line + "'");
          w.effect(row + e.rows - 1, kBassChannel, kExtended, kNoteCut | 4);
        }
      } else if (e.kind == Event::kRest) {
        w.effect(row, kBassChannel, kSetVolume, 0);
      }
      row += e.rows;
    }
  }
}

void write_pad(Writer& w, const Section& section, const Halves& halves) {
  for (int half = 0; half < kBarsPerPattern * 2; ++half) {
    const Chord& chord = halves[static_cast<std::size_t>(half)];
    const bool changed = half == 0 || !(chord == halves[static_cast<std::size_t>(half - 1)]);
    if (half % 2 == 0 || changed || section.pad == PadStyle::kPulse) {
      w.note(half * kHalfBar, kPadChannel, note_for(pad_root(chord), kLowC4),
             chord.minor ? kPadMinor : kPadMajor, section.levels.pad);
    }
  }
}

void write_arp(Writer& w, const Section& section, const Halves& halves) {
  for (int half = 0; half < kBarsPerPattern * 2; ++half) {
    const Chord& chord = halves[static_cast<std::size_t>(half)];
    const char* line = half % 2 == 0 ? section.arp->first_half : section.arp->second_half;
    int row = half * kHalfBar;
    for (const Event& e : parse_events(line, kHalfBar)) {
      if (e.kind == Event::kNote) {
        const int third = chord.minor ? 3 : 4;
        int interval = 0;
        switch (std::stoi(e.head)) {
          case 1:
            interval = 0;
            break;
          case 3:
            interval = third;
            break;
          case 5:
            interval = 7;
            break;
          case 8:
            interval = 12;
            break;
          case 10:
            interval = 12 + third;
            break;
          case 12:
            interval = 19;
            break;
          default:
            fail_score(std::string("no degree '") + e.head + "' in '" + line + "'");
        }
        // Later notes of a run are a little lighter, so the run leans on the beat.
        const double level = section.levels.bell * (row % 4 == 0 ? 1.0 : 0.8);
        w.note(row, kDrumChannel, note_for(bell_root(chord) + interval, kBellC4), kBell, level);
      }
      row += e.rows;
    }
  }
}

void write_drums(Writer& w, const Section& section) {
  for (int bar = 0; bar < kBarsPerPattern; ++bar) {
    const char* line = section.drums[static_cast<std::size_t>(bar)];
    if (line == nullptr)
      continue;
    const std::string steps = line;
    if (steps.size() != kRowsPerBar)
      fail_score("drum line '" + steps + "' is not sixteen steps");
    const double level = section.levels.drums;
    for (int step = 0; step < kRowsPerBar; ++step) {
      const int row = bar * kRowsPerBar + step;
      switch (steps[static_cast<std::size_t>(step)]) {
        case 'K':
          w.note(row, kDrumChannel, kDrumNote, kKick, level);
          break;
        case 'k':
          w.note(row, kDrumChannel, kDrumNote, kKick, level * 0.63);
          break;
        case 'S':
          w.note(row, kDrumChannel, kDrumNote, kSnare, level);
          break;
        case 'g':
          w.note(row, kDrumChannel, kDrumNote, kSnare, level * 0.4);
          break;
        // Hats off the eighth-note grid are lighter, which gives the beat its swing of accents.
        case 'h':
          w.note(row, kDrumChannel, kHatNote, kHat, level * (step % 2 != 0 ? 0.68 : 1.0));
          break;
        case 'H':
          w.note(row, kDrumChannel, kHatNote, kOpenHat, level);
          break;
        // The kick tuned up is a tom.
        case 't':
          w.note(row, kDrumChannel, kDrumNote + 7, kKick, level * 0.7);
          break;
        case 'T':
          w.note(row, kDrumChannel, kDrumNote + 3, kKick, level * 0.75);
          break;
        case '.':
          break;
        default:
          fail_score("unknown drum step in '" + steps + "'");
      }
    }
  }
}

}  // namespace

Pattern arrange(const Section& section, const std::vector<Sample>& samples) {
  Pattern pattern;
  Writer w(pattern, samples);
  const Halves halves = chords_of(section);
  write_melody(w, section.melody, kLeadChannel, section.voice, section.levels.melody);
  write_bass(w, section, halves);
  write_pad(w, section, halves);
  write_drums(w, section);
  if (section.bell != nullptr)
    write_melody(w, section.bell, kDrumChannel, kBell, section.levels.bell);
  if (section.arp != nullptr)
    write_arp(w, section, halves);
  return pattern;
}

}  // namespace brixel::assets
