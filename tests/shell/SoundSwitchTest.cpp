// The game's music switch against a recording fake of the module player: what the flag and standard output
// say when a step of the switch-on fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GameState.h"
#include "shell/Sound.h"
#include "tests/music/FakeModPlayer.h"

// The player's destructor still calls the fake at exit: the fake's records are made first, so they outlive
// it.
const bool FakeReady = (fake_modplayer::Reset(), true);
MusicPlayer Music;

namespace {

int boxesShown = 0;

}  // namespace

// Stand in for the platform's message box and its strings: the switch's only other calls.
int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
  ++boxesShown;
  return IDOK;
}

int LoadStringA(HINSTANCE, UINT, LPSTR buffer, int bufferMax) {
  if (bufferMax > 0) {
    buffer[0] = '\0';
  }
  return 0;
}

namespace {

struct Case {
  const char* what;
  bool loadSucceeds;
  bool playSucceeds;
  unsigned char flag;
  int boxes;
  bool startLine;  // the line saying the music could not be started
  bool closed;     // the output shut again before the switch-on returns
};

const Case kCases[] = {
    {"everything works", true, true, 1, 0, false, false},
    {"the file cannot be loaded", false, true, 0, 1, false, false},
    {"the song will not play", true, false, 0, 0, true, true},
};

TEST(StartMusic, TheFlagSaysOnOnlyWhenTheSongPlays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fake_modplayer::Reset();
    fake_modplayer::NextAnswers().loadSucceeds = c.loadSucceeds;
    fake_modplayer::NextAnswers().playSucceeds = c.playSucceeds;
    boxesShown = 0;
    SoundFlag = 0;
    testing::internal::CaptureStdout();

    StartMusic(NULL);

    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(SoundFlag, c.flag);
    EXPECT_EQ(boxesShown, c.boxes);
    EXPECT_EQ(said.find("music could not be started") != std::string::npos, c.startLine) << said;
    const std::vector<std::string>& calls = fake_modplayer::Calls();
    EXPECT_EQ(!calls.empty() && calls.back() == "Close", c.closed);
  }
}

}  // namespace
