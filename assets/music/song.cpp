// Composes the tune: a calm piece at 100 beats a minute, four bars to a pattern, that wanders from C major to
// A minor and F major and home again over four and a half minutes before it comes round, with quiet
// breakdowns where the drums rest and a bell takes over.
#include "assets/music/song.h"

#include <array>
#include <string>

#include "assets/music/arranger.h"
#include "assets/music/instruments.h"

namespace brixel::assets {
namespace {

// Effect commands used once, at the top and the end of the song.
constexpr int kSetPanning = 0x8;
constexpr int kPositionJump = 0xB;
constexpr int kSetSpeed = 0xF;

// Bass lines (semitones over the chord's root, per half bar).
constexpr BassStyle kBassIntro{"0/8", "0/4. 7/4."};
constexpr BassStyle kBassLong{"0/8", "-/8"};
constexpr BassStyle kBassBreath{"0/6. 7/2", "-/8"};
constexpr BassStyle kBassGroove{"0/3. 0/1 0/2. 12/2.", "0/2. 7/2. 12/2. 7/2."};
constexpr BassStyle kBassGrooveB{"0/3. 0/3. 7/2.", "0/2. 12/2. 7/2. 0/2."};
constexpr BassStyle kBassDrive{"0/2. 0/2. 12/2. 0/2.", "0/2. 0/2. 7/2. 12/2."};
constexpr BassStyle kBassOctave{"0/2. 12/2. 0/2. 12/2.", "0/2. 12/2. 7/2. 12/2."};
constexpr BassStyle kBassHalf{"0/6. 0/2.", "7/4. 0/4."};
constexpr BassStyle kBassWalk{"0/4 7/4", "12/4 7/4"};

// The bell's runs over the chords.
constexpr ArpStyle kArpRise{"1/2 5/2 8/2 10/2", "12/2 10/2 8/2 5/2"};
constexpr ArpStyle kArpRock{"1/2 8/2 5/2 8/2", "3/2 8/2 5/2 8/2"};
constexpr ArpStyle kArpSlow{"1/4 5/4", "8/4 5/4"};
constexpr ArpStyle kArpFall{"10/2 8/2 5/2 3/2", "8/4 5/4"};

// Drum lines.
constexpr const char* kIntroBeat = "K...h...K...h...";
constexpr const char* kIntroLeadIn = "K...h...K.h.S.S.";
constexpr const char* kGroove = "K.h.S.h.K.hkS.h.";
constexpr const char* kGrooveOpen = "K.h.S.h.K.hkS.hH";
constexpr const char* kGrooveSkip = "K.h.S.hkK.h.S.hh";
constexpr const char* kGrooveLift = "K.h.S.h.KkhkS.hh";
constexpr const char* kDrive = "K.hhS.hhK.hhS.hh";
constexpr const char* kDriveOpen = "K.hhS.hkK.hhS.hH";
constexpr const char* kDriveSkip = "K.hhS.hhK.hkS.hh";
constexpr const char* kHalf = "K.h.h.h.S.h.h.hk";
constexpr const char* kHalfSkip = "K.h.h.hkS.h.K.h.";
constexpr const char* kHalfOpen = "K.h.h.h.S.h.K.hH";
constexpr const char* kSparse = "K...h.hkS...h.h.";
constexpr const char* kKickOnly = "K.......K.......";
constexpr const char* kFourHats = "K.h.h.h.K.h.h.hh";
constexpr const char* kFillA = "K.h.S.h.SgSgS.SS";
constexpr const char* kFillB = "K.h.S.h.S.SgSSSS";
constexpr const char* kFillToms = "K.h.S.h.t.t.T.T.";
constexpr const char* kFillRoll = "K.h.S.h.S.S.SSSS";
constexpr const char* kFillLight = "K...h...K.h.S.SS";

// Levels of whole sections: the groove at full strength, quieter passages to rest the ear.
constexpr Levels kFull{};
constexpr Levels kWarm{.melody = 92, .bass = 92, .pad = 92, .drums = 85, .bell = 100};
constexpr Levels kHush{.melody = 58, .bass = 58, .pad = 66, .drums = 56, .bell = 74};
constexpr Levels kStill{.melody = 50, .bass = 50, .pad = 58, .drums = 50, .bell = 68};

// The form: an intro heard once, then a round of 28 sections. Each melody phrase answers the one before it.
const std::array<Section, 29> kSections = {{
    // 0. Intro, C major: the bass and a light beat, the melody's pick-up at the end.
    {.chords = "C Am F G",
     .melody = "r/48 G4/4 A4/4 B4/4 D5/4",
     .bass = kBassIntro,
     .drums = {kIntroBeat, kIntroBeat, kIntroBeat, kIntroLeadIn},
     .levels = kFull},
    // 1-2. A: the theme.
    {.chords = "C Am F G",
     .melody = "G4/4 C5/4 E5/6 D5/2  C5/4 A4/4 E4/8  F4/4 A4/4 C5/4 A4/4  B4/4 D5/4 G4/8",
     .bass = kBassGroove,
     .drums = {kGroove, kGroove, kGroove, kGrooveOpen},
     .levels = kFull},
    {.chords = "C Am F G:C",
     .melody = "G4/4 C5/4 E5/6 G5/2  A5/4 G5/4 E5/8  F5/4 E5/4 D5/4 C5/4  D5/4 B4/4 C5/8",
     .bass = kBassGroove,
     .drums = {kGroove, kGrooveSkip, kGroove, kFillA},
     .levels = kFull},
    // 3-4. B: climbs, and hands back on the dominant.
    {.chords = "F G Em Am",
     .melody = "A5/2 G5/2 F5/4 C5/4 A4/4  B4/2 C5/2 D5/4 G5/8  G5/2 E5/2 B4/4 E5/4 G5/4  A5/6 G5/2 E5/8",
     .bass = kBassDrive,
     .pad = PadStyle::kPulse,
     .drums = {kDrive, kDrive, kDrive, kDriveOpen},
     .levels = kFull},
    {.chords = "F G Am G",
     .melody =
         "A5/2 G5/2 F5/4 C5/4 F5/4  G5/2 F5/2 D5/4 B4/4 D5/4  E5/2 D5/2 C5/4 A4/4 C5/4  B4/4 D5/4 G5/6 F5/2",
     .bass = kBassDrive,
     .pad = PadStyle::kPulse,
     .drums = {kDrive, kDrive, kDriveOpen, kFillB},
     .levels = kFull},
    // 5. A turn to D dorian over a lighter, skipping groove.
    {.chords = "Dm G Dm G",
     .melody = "D5/2 E5/2 F5/4 A5/4 G5/4  B4/4 D5/4 G5/8  F5/2 E5/2 D5/4 A4/8  B4/4 C5/4 D5/4 E5/4",
     .bass = kBassGrooveB,
     .drums = {kGrooveLift, kGrooveSkip, kGrooveLift, kFillToms},
     .levels = kWarm},
    // 6-7. A again, new words to the tune; the second turns towards A minor.
    {.chords = "C Am F G",
     .melody = "C5/2 E5/2 G5/4 E5/4 C5/2 D5/2  E5/4 C5/4 A4/8  A4/2 C5/2 F5/4 E5/4 C5/4  D5/4 B4/4 G4/4 B4/4",
     .bass = kBassGroove,
     .drums = {kGroove, kGrooveSkip, kGroove, kGrooveOpen},
     .levels = kFull},
    {.chords = "C Em Dm E",
     .melody = "E5/6 D5/2 C5/4 B4/4  G4/8 B4/4 E5/4  F5/6 E5/2 D5/4 C5/4  B4/4 G#4/4 B4/4 E5/4",
     .bass = kBassGroove,
     .drums = {kGroove, kGroove, kGrooveSkip, kFillRoll},
     .levels = kFull},
    // 8-10. Breakdown in A minor: no drums; the bell runs over held chords while the melody sings low, then
    // the bell takes the tune.
    {.chords = "Am F Dm E",
     .melody = "r/16  F4/8 C4/4 A3/4  D4/6 F4/2 A4/8  G#4/8 B4/4 E4/4",
     .bass = kBassLong,
     .arp = &kArpRise,
     .levels = kHush},
    {.chords = "Am F C G",
     .melody = "A3/4 C4/4 E4/4 A4/4  G4/6 F4/2 C4/8  E4/4 G4/4 C5/6 B4/2  D5/8 B4/4 G4/4",
     .bass = kBassBreath,
     .arp = &kArpRock,
     .levels = kHush},
    {.chords = "F G Em Am",
     .bass = kBassLong,
     .bell = "A5/4 G5/4 F5/4 C5/4  B4/4 D5/4 G5/8  B5/4 A5/4 G5/4 E5/4  A5/4 E5/4 C5/4 A4/4",
     .levels = kStill},
    // 11. The beat comes back a piece at a time over the dominant.
    {.chords = "F G E E",
     .melody = "r/16  B4/4 C5/4 D5/4 G5/4  G#5/8 E5/4 B4/4  D5/4 E5/4 G#5/4 B5/4",
     .bass = kBassDrive,
     .drums = {kKickOnly, kIntroBeat, kFourHats, kFillRoll},
     .levels = kWarm},
    // 12-15. A minor, a second theme over a half-time beat; it turns to F major.
    {.chords = "Am F C G",
     .melody = "E5/4 A5/6 G5/2 E5/4  F5/4 E5/4 C5/8  G5/6 E5/2 C5/4 E5/4  D5/8 B4/4 G4/4",
     .bass = kBassHalf,
     .drums = {kHalf, kHalfSkip, kHalf, kHalfOpen},
     .levels = kFull},
    {.chords = "Am F C E",
     .melody = "C5/4 E5/4 A5/4 B5/4  A5/6 G5/2 F5/4 C5/4  E5/4 G5/4 E5/4 C5/4  B4/6 G#4/2 E4/8",
     .bass = kBassHalf,
     .drums = {kHalf, kHalfSkip, kHalf, kFillToms},
     .levels = kFull},
    {.chords = "Dm E Am Am",
     .melody = "F5/4 E5/4 D5/4 A5/4  G#5/6 F5/2 E5/8  E5/2 D5/2 C5/4 B4/4 A4/4  A4/12 r/4",
     .bass = kBassGrooveB,
     .drums = {kGroove, kGrooveLift, kGroove, kFillA},
     .levels = kFull},
    {.chords = "Dm Am Bb C",
     .melody = "D5/2 F5/2 A5/4 F5/4 D5/4  E5/2 A5/2 C5/4 E5/8  D5/4 F5/4 Bb5/6 A5/2  G5/8 E5/4 C5/4",
     .bass = kBassDrive,
     .pad = PadStyle::kPulse,
     .drums = {kDrive, kDriveSkip, kDrive, kFillB},
     .levels = kFull},
    // 16-20. F major, brighter: octave bass, then the tune low, then on the bell; back to C through G.
    {.chords = "F Dm Bb C",
     .melody = "C5/4 F5/4 A5/6 G5/2  F5/4 D5/4 A4/8  Bb4/4 D5/4 F5/4 D5/4  E5/6 D5/2 C5/8",
     .bass = kBassOctave,
     .drums = {kDrive, kDriveOpen, kDrive, kDriveOpen},
     .levels = kFull},
    {.chords = "F Am Bb C",
     .melody = "A5/4 G5/4 F5/4 C5/4  E5/4 C5/4 A4/8  D5/2 C5/2 Bb4/4 D5/4 F5/4  G5/8 r/8",
     .bass = kBassOctave,
     .drums = {kDrive, kDriveSkip, kDrive, kFillToms},
     .levels = kFull},
    {.chords = "F Dm Gm C",
     .melody = "C4/4 F4/4 A4/6 G4/2  F4/4 D4/4 A3/8  Bb3/4 D4/4 G4/4 Bb4/4  A4/4 G4/4 E4/4 C4/4",
     .bass = kBassWalk,
     .drums = {kSparse, kSparse, kSparse, kFillLight},
     .levels = kWarm},
    {.chords = "Bb C Am Dm",
     .melody = "D6/4 C6/4 Bb5/4 F5/4  E5/4 G5/4 C6/8  C6/4 A5/4 E5/4 A5/4  F5/6 E5/2 D5/8",
     .voice = kBell,
     .bass = kBassGrooveB,
     .drums = {kGroove, kGrooveSkip, kGroove, kGrooveOpen},
     .levels = kFull},
    {.chords = "Bb C Dm G",
     .melody = "F5/4 D5/4 Bb4/4 D5/4  E5/4 G5/4 C5/8  D5/4 F5/4 A5/6 G5/2  G5/4 F5/4 D5/4 B4/4",
     .bass = kBassGroove,
     .drums = {kGroove, kGrooveLift, kGroove, kFillA},
     .levels = kFull},
    // 21-22. A second rest, back in C: the bell alone over the pads, the beat creeping in at the end.
    {.chords = "C Em F C",
     .melody = "r/32  A4/8 G4/4 F4/4  E4/16",
     .bass = kBassLong,
     .arp = &kArpSlow,
     .levels = kStill},
    {.chords = "Am Em F G",
     .melody = "r/48  D5/4 B4/4 G4/4 F4/4",
     .bass = kBassBreath,
     .drums = {nullptr, nullptr, nullptr, kFillLight},
     .bell = "E5/4 A5/4 C6/4 B5/4  G5/8 E5/8  A5/4 C6/4 F5/8  r/16",
     .levels = kHush},
    // 23-28. Home: the theme in full, a new climb to B5, and the outro that settles on G for the way round.
    {.chords = "C Am F G",
     .melody = "G4/4 C5/4 E5/6 D5/2  C5/2 B4/2 A4/4 E5/8  F5/4 A5/4 C5/4 A4/4  B4/4 D5/4 G5/8",
     .bass = kBassDrive,
     .drums = {kGroove, kGrooveLift, kGroove, kGrooveOpen},
     .levels = kFull},
    {.chords = "C Am F G:C",
     .melody = "G4/4 C5/4 E5/6 G5/2  A5/4 C5/4 E5/8  F5/4 A5/4 G5/4 E5/4  D5/4 B4/4 C5/8",
     .bass = kBassGroove,
     .drums = {kGroove, kGrooveSkip, kGroove, kFillB},
     .levels = kFull},
    {.chords = "Dm G Em Am",
     .melody = "A5/2 G5/2 F5/4 D5/4 F5/4  G5/6 F5/2 D5/4 B4/4  B5/4 G5/4 E5/4 G5/4  A5/8 E5/4 C5/4",
     .bass = kBassDrive,
     .pad = PadStyle::kPulse,
     .drums = {kDrive, kDriveSkip, kDrive, kDriveOpen},
     .levels = kFull},
    {.chords = "Dm Em F G",
     .melody = "F5/4 A5/4 D5/8  G5/4 B5/4 E5/8  A5/4 C5/4 F5/4 A5/4  B5/6 A5/2 G5/4 D5/4",
     .bass = kBassDrive,
     .pad = PadStyle::kPulse,
     .drums = {kDrive, kDrive, kDriveSkip, kFillToms},
     .levels = kFull},
    {.chords = "C Am F G",
     .melody = "E5/4 G5/4 C5/6 D5/2  E5/4 C5/4 A4/8  A4/2 C5/2 F5/4 A5/4 G5/4  F5/4 D5/4 B4/4 G4/4",
     .bass = kBassGroove,
     .drums = {kGroove, kGroove, kGrooveSkip, kGrooveOpen},
     .levels = kFull},
    {.chords = "C Am F G",
     .melody = "E5/8 D5/4 C5/4  C5/8 B4/4 A4/4  A4/4 C5/4 F5/8  D5/8 r/8",
     .bass = kBassGroove,
     .drums = {kGroove, kGroove, kGrooveSkip, kFillA},
     .levels = kWarm},
}};
// Where the loop goes back to: the theme, after the intro.
constexpr int kLoopOrder = 1;

}  // namespace

Module compose_song() {
  Module module;
  module.title = "Brixel";
  module.samples = make_instruments();
  for (const Section& section : kSections)
    module.patterns.push_back(arrange(section, module.samples));
  // Every section once a round, in turn: nothing is heard twice before the loop closes.
  for (int i = 0; i < static_cast<int>(kSections.size()); ++i)
    module.order.push_back(i);

  // Settings at the top of the intro, which hold for the whole song: 100 beats a minute at the format's six
  // ticks a row, and the channels drawn in from the hard left/right of the old hardware towards the middle,
  // each before its first note. Notes at full level carry no volume, which leaves these cells free.
  Pattern& start = module.patterns.front();
  auto set = [](Pattern& pattern, int row, int channel, int command, int param) {
    Cell& c = pattern.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
    if (c.effect != 0 || c.param != 0)
      fail_score("the song's settings meet an effect on row " + std::to_string(row));
    c.effect = command;
    c.param = param;
  };
  set(start, 0, kLeadChannel, kSetSpeed, 100);
  set(start, 0, kBassChannel, kSetPanning, 0x80);
  set(start, 0, kPadChannel, kSetPanning, 0xA8);
  set(start, 0, kDrumChannel, kSetPanning, 0x80);
  set(start, 1, kLeadChannel, kSetPanning, 0x60);
  set(start, 1, kPadChannel, kSetSpeed, 6);

  // The outro's last row jumps back to the theme, which is where the loop closes: the sparse intro is heard
  // once, at the start.
  set(module.patterns.back(), kRowsPerPattern - 1, kLeadChannel, kPositionJump, kLoopOrder);
  return module;
}

}  // namespace brixel::assets
