// Decoding the music ahead: the file loaded last time is decoded on a background thread at the next start and
// handed over only when the load asks for exactly the same bytes; anything doubtful falls back to a plain
// load.
#include "platform/sound/warm_up.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/modplayer.h"
#include "tests/platform/sound/sound_files.h"
#include "tests/platform/sound/tiny_module.h"

namespace {

using brixel::sound::last_take_was_warm;
using brixel::sound::start_decoder_warm_up;

class DecoderWarmUp : public testing::Test {
 protected:
  void SetUp() override {
    cache_ = folder_.Path("cache");
    ASSERT_EQ(setenv("XDG_CACHE_HOME", cache_.c_str(), 1), 0);
    mod_ = folder_.Write("tiny.mod", tiny_module::Build());
  }
  void TearDown() override { brixel::sound::finish_decoder_warm_up(); }

  // Loads `path` as the game does at start: warm-up first, then the load; true when the song loaded.
  bool StartAndLoad(const std::string& path) {
    start_decoder_warm_up();
    FMUSIC_MODULE* song = FMUSIC_LoadSong(path.c_str());
    if (song == nullptr) {
      return false;
    }
    FMUSIC_FreeSong(song);
    return true;
  }

  std::string Remembered() const {
    std::ifstream in(cache_ / "brixel" / "music");
    std::string line;
    std::getline(in, line);
    return line;
  }

  void Remember(const std::string& line) const {
    std::filesystem::create_directories(cache_ / "brixel");
    std::ofstream(cache_ / "brixel" / "music") << line << '\n';
  }

  sound_files::Folder folder_;
  std::filesystem::path cache_;
  std::string mod_;
};

TEST_F(DecoderWarmUp, TheFileLoadedLastIsDecodedAheadNextTime) {
  ASSERT_TRUE(StartAndLoad(mod_));
  EXPECT_FALSE(last_take_was_warm()) << "nothing was remembered yet";
  EXPECT_EQ(Remembered(), std::filesystem::canonical(mod_).string());

  ASSERT_TRUE(StartAndLoad(mod_));
  EXPECT_TRUE(last_take_was_warm());
}

// The song decoded ahead plays like one loaded the usual way, from its first row.
TEST_F(DecoderWarmUp, ASongDecodedAheadSounds) {
  Remember(std::filesystem::canonical(mod_).string());
  const auto out = folder_.Path("out.raw");
  sound_files::UseDiskAudio(out);
  ASSERT_TRUE(FSOUND_Init(44100, 32, 2));
  start_decoder_warm_up();
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod_.c_str());
  ASSERT_NE(song, nullptr);
  EXPECT_TRUE(last_take_was_warm());
  ASSERT_TRUE(FMUSIC_PlaySong(song));
  EXPECT_TRUE(sound_files::WaitForSound(out, 44100 / 5)) << "a fifth of a second of sound never arrived";
  FSOUND_Close();
  EXPECT_TRUE(FMUSIC_FreeSong(song));
}

// Whatever the remembered line says, the load reads the file it was asked for and gets its own bytes' song.
TEST_F(DecoderWarmUp, ADoubtfulMemoryFallsBackToAPlainLoad) {
  const std::string changed = folder_.Write("changed.mod", tiny_module::Build());
  const std::string fifo = folder_.Path("fifo.mod").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"a file with other bytes of the same length", std::filesystem::canonical(changed).string()},
      {"a missing file", folder_.Path("gone.mod").string()},
      {"a FIFO, which must not block the thread", fifo},
      {"a relative path", "tiny.mod"},
      {"not a module", std::filesystem::canonical(folder_.Write("text.mod", {'h', 'i'})).string()},
      {"an empty line", ""},
  };
  // Same length, other bytes: the decoder made ahead must not be mistaken for this one.
  std::vector<unsigned char> other = tiny_module::Build();
  other[0] ^= 0x20;
  folder_.Write("changed.mod", other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Remember(c.line);
    EXPECT_TRUE(StartAndLoad(mod_));
    EXPECT_FALSE(last_take_was_warm());
  }
}

// The memory itself being something other than a file must not stall the start: a FIFO would block a reader.
TEST_F(DecoderWarmUp, AMemoryThatIsNoFileIsIgnored) {
  std::filesystem::create_directories(cache_ / "brixel");
  ASSERT_EQ(mkfifo((cache_ / "brixel" / "music").c_str(), 0600), 0);
  EXPECT_TRUE(StartAndLoad(mod_));
  EXPECT_FALSE(last_take_was_warm());
}

// A program that never warms the decoder up (a test, a tool) leaves the user's cache alone.
TEST_F(DecoderWarmUp, OnlyAProgramThatWarmsUpRemembers) {
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod_.c_str());
  ASSERT_NE(song, nullptr);
  FMUSIC_FreeSong(song);
  EXPECT_FALSE(std::filesystem::exists(cache_ / "brixel" / "music"));
}

}  // namespace
