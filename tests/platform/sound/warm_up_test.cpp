// Decoding the music ahead: the module named at start-up is decoded on a background thread and handed over
// only when the load asks for exactly the same bytes; anything doubtful falls back to a plain load.
#include "platform/sound/warm_up.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/modplayer.h"
#include "tests/platform/sound/sound_files.h"
#include "tests/platform/sound/tiny_module.h"

namespace {

using brixel::sound::last_take_was_warm;
using brixel::sound::start_decoder_warm_up;

class DecoderWarmUp : public testing::Test {
 protected:
  void SetUp() override { mod_ = folder_.Write("tiny.mod", tiny_module::Build()); }
  void TearDown() override { brixel::sound::finish_decoder_warm_up(); }

  // Loads `path` as the game does at start: the warm-up of `ahead` first, then the load; true when the song
  // loaded.
  static bool StartAndLoad(const char* ahead, const std::string& path) {
    start_decoder_warm_up(ahead);
    FMUSIC_MODULE* song = FMUSIC_LoadSong(path.c_str());
    if (song == nullptr) {
      return false;
    }
    FMUSIC_FreeSong(song);
    return true;
  }

  sound_files::Folder folder_;
  std::string mod_;
};

// As at start-up: the data folder is current and the module is named as the game loads it, by bare name.
TEST_F(DecoderWarmUp, TheModuleNamedAtStartIsDecodedAhead) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.Path(""));
  const bool loaded = StartAndLoad("tiny.mod", "tiny.mod");
  std::filesystem::current_path(before);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(last_take_was_warm());
}

// The song decoded ahead plays like one loaded the usual way, from its first row.
TEST_F(DecoderWarmUp, ASongDecodedAheadSounds) {
  const auto out = folder_.Path("out.raw");
  sound_files::UseDiskAudio(out);
  ASSERT_TRUE(FSOUND_Init(44100, 32, 2));
  start_decoder_warm_up(mod_.c_str());
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod_.c_str());
  ASSERT_NE(song, nullptr);
  EXPECT_TRUE(last_take_was_warm());
  ASSERT_TRUE(FMUSIC_PlaySong(song));
  EXPECT_TRUE(sound_files::WaitForSound(out, 44100 / 5)) << "a fifth of a second of sound never arrived";
  FSOUND_Close();
  EXPECT_TRUE(FMUSIC_FreeSong(song));
}

// Whatever was decoded ahead, the load reads the file it was asked for and gets its own bytes' song.
TEST_F(DecoderWarmUp, ADoubtfulNameFallsBackToAPlainLoad) {
  // Same length, other bytes: the decoder made ahead must not be mistaken for this one.
  std::vector<unsigned char> other = tiny_module::Build();
  other[0] ^= 0x20;
  const std::string changed = folder_.Write("changed.mod", other);
  const std::string fifo = folder_.Path("fifo.mod").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = folder_.Write("text.mod", {'h', 'i'});
  const std::string missing = folder_.Path("gone.mod").string();
  const struct {
    const char* what;
    const char* ahead;
  } cases[] = {
      {"a file with other bytes of the same length", changed.c_str()},
      {"a missing file", missing.c_str()},
      {"a FIFO, which must not block the thread", fifo.c_str()},
      {"not a module", text.c_str()},
      {"no name at all", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(StartAndLoad(c.ahead, mod_));
    EXPECT_FALSE(last_take_was_warm());
  }
}

// A load without a warm-up before it (a test, a tool, a second song) decodes the plain way.
TEST_F(DecoderWarmUp, ALoadWithoutAWarmUpDecodesItself) {
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod_.c_str());
  ASSERT_NE(song, nullptr);
  EXPECT_FALSE(last_take_was_warm());
  FMUSIC_FreeSong(song);
}

}  // namespace
