// Tests of the choices file's text: round trip, defaults for what is missing or bad, unreadable files.
#include "model/Choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every text parsed in the readable tests begins with this header line. The unreadable cases below
// start with other text.
const std::string Header = std::string(ChoicesFileHeader) + "\n";

TEST(ChoicesTest, RoundTrip) {
  // The fields go in this order: tile set, sound, speed level, speed time, last name, speech. The
  // expected text shows tile set 2 written by name as original and sound false written as off.
  const Choices choices{2, false, 6, 10, "\xd0\x90\xd0\xbd\xd1\x8f Lin", SpeechChoice::On};
  const std::string text = FormatChoices(choices);
  EXPECT_EQ(text, Header +
                      "tileset=original\nsound=off\nspeed-level=6\nspeed-time=10\nlast-name="
                      "\xd0\x90\xd0\xbd\xd1\x8f Lin\nspeech=on\n");
  for (const SpeechChoice speech : {SpeechChoice::Desktop, SpeechChoice::On, SpeechChoice::Off}) {
    Choices spoken;
    spoken.speech = speech;
    // Each speech setting must survive a format-then-parse round trip unchanged.
    EXPECT_EQ(ParseChoices(FormatChoices(spoken)).choices.speech, speech);
  }
  const ChoicesReading reading = ParseChoices(text);
  EXPECT_TRUE(reading.readable);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.choices, choices);
  // The default choices must also round-trip, so formatting them writes nothing the parser
  // rejects.
  EXPECT_EQ(ParseChoices(FormatChoices(Choices{})).choices, Choices{});
}

TEST(ChoicesTest, DefaultsAreTheFirstTileSetSoundOnLevelOneTwoMinutes) {
  const ChoicesReading reading = ParseChoices(Header);
  EXPECT_TRUE(reading.readable);
  // This is tile set 0, sound on, speed level 1, speed time 2 and no name; speech is left at its
  // default.
  EXPECT_EQ(reading.choices, (Choices{0, true, 1, 2, ""}));
}

// Each bad line is skipped with a message and leaves that one choice at its default; the good lines count.
TEST(ChoicesTest, BadLinesLeaveTheirChoiceAtItsDefault) {
  // The bad lines cover unknown values, numbers out of range or badly written, a missing value, a
  // name starting with whitespace, a 33-byte name, an unknown key, a key-less line and a 300-byte
  // line.
  const std::vector<std::string> badLines = {"tileset=Apples",
                                             "tileset=3",
                                             "sound=yes",
                                             "sound",
                                             "speed-level=0",
                                             "speed-level=7",
                                             "speed-level=+3",
                                             "speed-level=",
                                             "speed-time=3",
                                             "speed-time=100",
                                             "speed-time=02x",
                                             "last-name=\tAda",
                                             "last-name= Ada",
                                             "colour=blue",
                                             "=on",
                                             "speech=yes",
                                             "speech=",
                                             "last-name=" + std::string(33, 'a'),
                                             "last-name=J\xfcrgen",
                                             std::string(300, 'x')};
  for (const std::string& bad : badLines) {
    const ChoicesReading reading = ParseChoices(Header + "sound=off\n" + bad + "\nspeed-time=5\n");
    EXPECT_TRUE(reading.readable) << bad;
    EXPECT_EQ(reading.problems, std::vector<std::string>{"line 3: not a choice of this game, skipped"})
        << bad;
    EXPECT_EQ(reading.choices, (Choices{0, false, 1, 5, ""})) << bad;
  }
}

TEST(ChoicesTest, UnreadableFilesGiveTheDefaults) {
  // The cases are empty text, NUL bytes and texts whose first line is not the expected header.
  // Each must be rejected as a whole.
  const std::string unreadable[] = {"", "brixel-choices 2\nsound=off\n", "brixel-highscores 1\n",
                                    std::string("\0\0\0\0", 4), "[Brixel]\nsound=off\n"};
  for (const std::string& text : unreadable) {
    const ChoicesReading reading = ParseChoices(text);
    EXPECT_FALSE(reading.readable);
    EXPECT_FALSE(reading.unreadableReason.empty());
    // An unreadable text gives all the defaults and a non-empty reason, even when later lines
    // would parse on their own.
    EXPECT_EQ(reading.choices, Choices{});
  }
}

TEST(ChoicesTest, LaterLinesWinAndAnEmptyNameIsNone) {
  // CRLF endings and a trailing blank line raise no problem. The empty last-name overrides Ada,
  // and speed-level 4 overrides 2.
  const ChoicesReading reading =
      ParseChoices(Header + "last-name=Ada\r\nlast-name=\r\nspeed-level=2\nspeed-level=4\n\n");
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.choices.lastName, "");
  EXPECT_EQ(reading.choices.speedLevel, 4);
}

}  // namespace
