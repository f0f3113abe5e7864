// MusicPlayer on the real module player: many switches leak nothing, and a static player survives the exit.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "music/MusicPlayer.h"
#include "platform/sound/player.h"
#include "tests/platform/sound/sound_files.h"
#include "tests/platform/sound/tiny_module.h"

namespace {

// The game's music.mod when it has been built, so the test runs on the real tune; otherwise the tiny module.
std::string MusicFile(const sound_files::Folder& folder) {
  const std::filesystem::path music = sound_files::GamesMusicFile();
  if (!music.empty()) {
    return music.string();
  }
  return folder.Write("music.mod", tiny_module::Build());
}

TEST(MusicPlayerForReal, AThousandSwitchesLeaveMemoryFlat) {
  sound_files::Folder folder;
  const std::string music = MusicFile(folder);
  // One millisecond per device buffer keeps the output file small. Each switch-off still takes about 50 ms:
  // SDL lets the device drain two buffers before it closes.
  sound_files::UseDiskAudio(folder.Path("out.raw"), 1);
  MusicPlayer player;
  const auto switchOnAndOff = [&] {
    ASSERT_TRUE(player.InitAndLoad(music.c_str()));
    player.PlaySong();
    player.Close();
  };
  for (int warmUp = 0; warmUp < 20; ++warmUp) {
    switchOnAndOff();
  }
  const std::size_t inUseBefore = mallinfo2().uordblks;
  for (int cycle = 0; cycle < 1000; ++cycle) {
    switchOnAndOff();
  }
  const std::size_t inUseAfter = mallinfo2().uordblks;
  EXPECT_EQ(brixel::sound::live_song_count(), 1u) << "only the last song should still be loaded";
  // Under AddressSanitizer the C library's counters see nothing; its leak checker covers that build instead.
  if (inUseBefore != 0) {
    EXPECT_LT(inUseAfter, inUseBefore + (1u << 20))
        << "a thousand switches grew the heap by " << (inUseAfter - inUseBefore) << " bytes";
  }
}

// Runs in the death-test child after every static destructor of the child: the player's included.
void ReportAfterTeardown() {
  std::fprintf(stderr, "after teardown: %zu songs, output %s\n", brixel::sound::live_song_count(),
               brixel::sound::output_is_open() ? "open" : "closed");
}

enum class Start { kNone, kPlaying, kMissingFile };

// As the game does: a static player, then exit(1) during start-up (a missing picture) or later. The player is
// constructed before the layer's first call, like the game's first static object.
[[noreturn]] void ExitWithStaticPlayer(Start start, const std::string& music, const std::string& output) {
  std::atexit(ReportAfterTeardown);  // registered before the player exists, so it runs after its destructor
  static MusicPlayer player;
  sound_files::UseDiskAudio(output);
  if (start != Start::kNone) {
    const std::string name = start == Start::kPlaying ? music : music + ".missing";
    if (player.InitAndLoad(name.c_str())) {
      player.PlaySong();
    }
  }
  std::exit(1);
}

void PrintTo(Start start, std::ostream* os) {
  *os << static_cast<int>(start);
}

class MusicPlayerAtExit : public testing::TestWithParam<Start> {};

TEST_P(MusicPlayerAtExit, FreesTheSongAndClosesTheOutput) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  sound_files::Folder folder;
  const std::string music = MusicFile(folder);
  const std::string output = folder.Path("out.raw").string();
  EXPECT_EXIT(ExitWithStaticPlayer(GetParam(), music, output), testing::ExitedWithCode(1),
              "after teardown: 0 songs, output closed");
}

INSTANTIATE_TEST_SUITE_P(MusicPlayer, MusicPlayerAtExit,
                         testing::Values(Start::kNone, Start::kPlaying, Start::kMissingFile),
                         [](const testing::TestParamInfo<Start>& info) {
                           switch (info.param) {
                             case Start::kNone:
                               return "BeforeAnyStart";
                             case Start::kPlaying:
                               return "WhilePlaying";
                             case Start::kMissingFile:
                               return "AfterAFailedLoad";
                           }
                           return "Unknown";
                         });

}  // namespace
