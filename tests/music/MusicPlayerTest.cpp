// MusicPlayer against a recording fake of the module player: which calls each switch makes, in what order.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "music/MusicPlayer.h"
#include "tests/music/FakeModPlayer.h"

namespace {

using Calls = std::vector<std::string>;

// What the start-up code, the sound button and the Sound menu do with the player.
void SwitchOn(MusicPlayer& player) {
  // A song is played only after a successful InitAndLoad, so stories with a failed start record no
  // PlaySong.
  if (player.InitAndLoad("music.mod")) {
    player.PlaySong();
  }
}

// kOff calls Close. Each kOn variant starts the player with one answer set to fail.
enum class Step { kOn, kOnWithoutFile, kOnOutputFails, kOnOldLibrary, kOff };

// name becomes the test's name through PrintTo and the instantiation's name generator.
struct Story {
  const char* name;
  std::vector<Step> steps;
  Calls expected;  // everything the player calls, its destruction at exit included
};

// Every successful version check is followed by Init(44100,32,2); an old version stops after
// GetVersion, as in OffThenOldLibraryKeepsTheOldSongForExit.
const Calls kStart = {"GetVersion", "Init(44100,32,2)"};

// Concatenates the parts in the order given, so a story's expected list reads as its steps
// happened.
Calls Join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// In every list, destroying the player ends with FreeSong of the held song, or of null, followed
// by Close. A second start after kOff frees the old song between Init and LoadSong. After a failed
// load, the next start records no FreeSong before its LoadSong.
const Story kStories[] = {
    {"StartUpPlaysTheSong",
     {Step::kOn},
     Join({kStart, {"LoadSong(music.mod)=#1", "PlaySong(#1)", "FreeSong(#1)", "Close"}})},
    {"StartUpWithoutTheFileReportsAndKeepsOutputOpen",
     {Step::kOnWithoutFile},
     Join({kStart, {"LoadSong(music.mod)=null", "GetError", "ErrorString(4)", "FreeSong(null)", "Close"}})},
    {"SwitchOffOnlyClosesAndExitFreesTheOldSong",
     {Step::kOn, Step::kOff},
     Join({kStart, {"LoadSong(music.mod)=#1", "PlaySong(#1)", "Close", "FreeSong(#1)", "Close"}})},
    {"OffThenOnFreesTheOldSongAndStartsAFreshOne",
     {Step::kOn, Step::kOff, Step::kOn},
     Join({kStart,
           {"LoadSong(music.mod)=#1", "PlaySong(#1)", "Close"},
           kStart,
           {"FreeSong(#1)", "LoadSong(music.mod)=#2", "PlaySong(#2)", "FreeSong(#2)", "Close"}})},
    {"FailedLoadThenOnInitialisesAgainWithoutClosing",
     {Step::kOnWithoutFile, Step::kOn},
     Join({kStart,
           {"LoadSong(music.mod)=null", "GetError", "ErrorString(4)"},
           kStart,
           {"LoadSong(music.mod)=#1", "PlaySong(#1)", "FreeSong(#1)", "Close"}})},
    {"OffThenOnWithoutTheFileFreesTheOldSongOnce",
     {Step::kOn, Step::kOff, Step::kOnWithoutFile},
     Join({kStart,
           {"LoadSong(music.mod)=#1", "PlaySong(#1)", "Close"},
           kStart,
           {"FreeSong(#1)", "LoadSong(music.mod)=null", "GetError", "ErrorString(4)", "FreeSong(null)",
            "Close"}})},
    {"OutputFailureReportsAndLoadsNothing",
     {Step::kOnOutputFails},
     Join({kStart, {"GetError", "ErrorString(2)", "FreeSong(null)", "Close"}})},
    {"OffThenOldLibraryKeepsTheOldSongForExit",
     {Step::kOn, Step::kOff, Step::kOnOldLibrary},
     Join({kStart,
           {"LoadSong(music.mod)=#1", "PlaySong(#1)", "Close", "GetVersion", "FreeSong(#1)", "Close"}})},
    {"ExitBeforeAnyStartFreesNullAndCloses", {}, {"FreeSong(null)", "Close"}},
};

void PrintTo(const Story& story, std::ostream* os) {
  *os << story.name;
}

class Switching : public testing::TestWithParam<Story> {};

TEST_P(Switching, CallsTheLayerInOrder) {
  fake_modplayer::Reset();
  // The player prints error text on failures; capturing stdout keeps that text out of the test's
  // output, and it is discarded unread.
  testing::internal::CaptureStdout();
  {
    // The player lives in an inner block, so its destructor's FreeSong and Close are recorded
    // before the list is compared.
    MusicPlayer player;
    for (Step step : GetParam().steps) {
      fake_modplayer::Answers& next = fake_modplayer::NextAnswers();
      // Answers go back to their defaults for every step, so a failure set for one step never
      // carries over into the next.
      next = fake_modplayer::Answers{};
      switch (step) {
        case Step::kOff:
          player.Close();
          // continue skips SwitchOn, so a switch-off records Close and nothing else.
          continue;
        case Step::kOnWithoutFile:
          next.loadSucceeds = false;
          // FMOD_ERR_FILE_NOTFOUND is recorded as "ErrorString(4)" in the stories.
          next.errorCode = FMOD_ERR_FILE_NOTFOUND;
          break;
        case Step::kOnOutputFails:
          // When Init fails, the player asks GetError and ErrorString(2) and never calls LoadSong.
          next.initResult = 0;
          next.errorCode = FMOD_ERR_INIT;
          break;
        case Step::kOnOldLibrary:
          // 3.0 is below 3.33, so InitAndLoad stops after GetVersion.
          next.version = 3.0f;
          break;
        case Step::kOn:
          break;
      }
      SwitchOn(player);
    }
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(fake_modplayer::Calls(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(MusicPlayer, Switching, testing::ValuesIn(kStories),
                         [](const testing::TestParamInfo<Story>& info) {
                           return std::string(info.param.name);
                         });

TEST(MusicPlayer, ConstructionCallsNothingAndHoldsNothing) {
  fake_modplayer::Reset();
  {
    MusicPlayer player;
    EXPECT_TRUE(fake_modplayer::Calls().empty());
    // A new player holds no song and an empty file name.
    EXPECT_EQ(player.song, nullptr);
    EXPECT_EQ(player.fileName[0], '\0');
  }
}

struct VersionCase {
  float version;
  bool passes;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.version;
}

class VersionCheck : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionCheck, OnlyThreePointThreeThreeOrLaterIsUsed) {
  fake_modplayer::Reset();
  // The version is set before InitAndLoad, the only call that reads it.
  fake_modplayer::NextAnswers().version = GetParam().version;
  MusicPlayer player;
  testing::internal::CaptureStdout();
  const bool started = player.InitAndLoad("music.mod");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(started, GetParam().passes);
  if (GetParam().passes) {
    EXPECT_EQ(out, "");
    // InitAndLoad does not play the song: the list ends at LoadSong.
    EXPECT_EQ(fake_modplayer::Calls(), Join({kStart, {"LoadSong(music.mod)=#1"}}));
  } else {
    EXPECT_EQ(out, "Error : You are using the wrong DLL version!  You should be using FMOD 3.33\n");
    // A refused version records nothing after GetVersion: no Init and no LoadSong.
    EXPECT_EQ(fake_modplayer::Calls(), Calls{"GetVersion"});
    EXPECT_EQ(player.song, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(MusicPlayer, VersionCheck,
                         testing::Values(VersionCase{3.33f, true}, VersionCase{3.32f, false},
                                         VersionCase{3.40f, true}, VersionCase{std::nanf(""), false},
                                         VersionCase{0.0f, false}),
                         [](const testing::TestParamInfo<VersionCase>& info) {
                           // std::to_string of NaN holds no '.', so the find below would give
                           // npos; NaN gets a fixed name instead.
                           if (std::isnan(info.param.version)) {
                             return std::string("NotANumber");
                           }
                           // std::to_string(3.33f) gives "3.330000", and its first four characters
                           // make "Version3.33". The '.' then becomes '_' to give "Version3_33";
                           // 0.0f gives "Version0_00".
                           std::string name = "Version" + std::to_string(info.param.version).substr(0, 4);
                           name[name.find('.')] = '_';
                           return name;
                         });

// Each failure writes the library's error text and a newline to stdout: code 2 for a failed Init,
// code 6 for a bad file format.
TEST(MusicPlayer, FailuresWriteTheLibrarysTextOnStandardOutput) {
  fake_modplayer::Reset();
  MusicPlayer player;

  fake_modplayer::NextAnswers().initResult = 0;
  fake_modplayer::NextAnswers().errorCode = FMOD_ERR_INIT;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(player.InitAndLoad("music.mod"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "text of error 2\n");

  // The answers go back to their defaults, so Init succeeds and only the load fails.
  fake_modplayer::NextAnswers() = fake_modplayer::Answers{};
  fake_modplayer::NextAnswers().loadSucceeds = false;
  fake_modplayer::NextAnswers().errorCode = FMOD_ERR_FILE_FORMAT;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(player.InitAndLoad("music.mod"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "text of error 6\n");
  EXPECT_EQ(player.song, nullptr);
}

TEST(MusicPlayer, FileNameKeepsTheLastSuccessfulLoad) {
  fake_modplayer::Reset();
  MusicPlayer player;
  ASSERT_TRUE(player.LoadSong("music.mod"));
  EXPECT_STREQ(player.fileName, "music.mod");

  // A failed load keeps the file name of the last load that succeeded.
  fake_modplayer::NextAnswers().loadSucceeds = false;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(player.LoadSong("other.mod"));
  testing::internal::GetCapturedStdout();
  EXPECT_STREQ(player.fileName, "music.mod");
}

TEST(MusicPlayer, NamesThatDoNotFitAreRefusedBeforeAnythingChanges) {
  fake_modplayer::Reset();
  MusicPlayer player;
  ASSERT_TRUE(player.LoadSong("music.mod"));
  FMUSIC_MODULE* held = player.song;

  // The longest accepted name is kFileNameSize - 1 characters, leaving room for the terminating
  // null; one character more is refused.
  const std::string longest(MusicPlayer::kFileNameSize - 1, 'x');
  const std::string tooLong(MusicPlayer::kFileNameSize, 'x');
  const std::string farTooLong(10000, 'y');

  // Both names are refused before the layer is reached: no call is recorded, the held song stays
  // and the file name is unchanged.
  for (const std::string* name : {&tooLong, &farTooLong}) {
    const std::size_t callsBefore = fake_modplayer::Calls().size();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(player.LoadSong(name->c_str()));
    // A refused name still writes a message to stdout.
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(fake_modplayer::Calls().size(), callsBefore)
        << "a refused name must reach the layer not at all";
    EXPECT_EQ(player.song, held);
    EXPECT_STREQ(player.fileName, "music.mod");
  }

  ASSERT_TRUE(player.LoadSong(longest.c_str()));
  EXPECT_EQ(player.fileName, longest);
}

}  // namespace
