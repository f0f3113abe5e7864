// The module player for real: decoding with libopenmpt and playing through SDL's disk audio driver.
#include "platform/modplayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/audio.h"
#include "platform/sound/player.h"
#include "tests/platform/sound/sound_files.h"
#include "tests/platform/sound/tiny_module.h"

namespace {

using sound_files::Folder;

// One device block and the fade-out (10 ms), in interleaved stereo samples.
constexpr std::size_t kBlockAndFadeSamples = 2 * (brixel::sdl::kDeviceFrames + 441);

// Two device buffers (372 ms at 44.1 kHz): SDL's disk driver writes one block per buffer's time.
constexpr auto kTwoDeviceBuffers = std::chrono::milliseconds(2 * 1000 * brixel::sdl::kDeviceFrames / 44100);

// The index of the last sample that is not silence, or 0.
std::size_t LastNonZero(const std::vector<std::int16_t>& samples) {
  for (std::size_t i = samples.size(); i > 0; --i) {
    if (samples[i - 1] != 0) {
      return i - 1;
    }
  }
  return 0;
}

class ModPlayer : public testing::Test {
 protected:
  void TearDown() override {
    FSOUND_Close();
    EXPECT_EQ(brixel::sound::live_song_count(), 0u) << "a test left a song loaded";
  }

  // Opens the output into `file` and returns whether it opened.
  bool OpenInto(const std::filesystem::path& file) {
    sound_files::UseDiskAudio(file);
    return FSOUND_Init(44100, 32, 2) != 0;
  }

  Folder folder_;
};

TEST_F(ModPlayer, ReportsItsOwnVersionAboveTheGamesMinimum) {
  EXPECT_FLOAT_EQ(FSOUND_GetVersion(), 3.40f);
}

// The whole life of a song: it sounds while playing, output stops at the close, and it can be freed
// afterwards.
TEST_F(ModPlayer, PlaysUntilClosedAndFreesAfterTheClose) {
  const std::string mod = folder_.Write("tiny.mod", tiny_module::Build());
  const auto out = folder_.Path("out.raw");
  ASSERT_TRUE(OpenInto(out));
  EXPECT_TRUE(brixel::sound::output_is_open());
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod.c_str());
  ASSERT_NE(song, nullptr) << FMOD_ErrorString(FSOUND_GetError());
  ASSERT_TRUE(FMUSIC_PlaySong(song));
  EXPECT_EQ(brixel::sound::playing_song(), song);
  EXPECT_TRUE(sound_files::WaitForSound(out, 44100 / 5)) << "a fifth of a second of sound never arrived";

  FSOUND_Close();
  const auto sizeAtClose = sound_files::SizeOf(out);
  // Waits until the keeper has closed the device, which SDL lets play out what it holds first.
  EXPECT_FALSE(brixel::sound::output_is_open());
  EXPECT_EQ(brixel::sound::playing_song(), nullptr);
  // The close does not wait for the device to drain: what follows it is at most the block in flight and a
  // short fade-out, then the device falls silent and stops writing for good.
  const auto closed = sound_files::SizeOf(out);
  std::this_thread::sleep_for(kTwoDeviceBuffers);
  EXPECT_EQ(sound_files::SizeOf(out), closed) << "the device went on writing after the close";
  const auto samples = sound_files::ReadSamples(out);
  const std::size_t lastSound = LastNonZero(samples);
  EXPECT_LT(lastSound, sizeAtClose / 2 + kBlockAndFadeSamples) << "the song went on sounding after the close";

  EXPECT_TRUE(FMUSIC_FreeSong(song)) << "a song loaded before a close must still be freeable";
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_NONE);
}

TEST_F(ModPlayer, TheGamesMusicFileSounds) {
  const std::filesystem::path music = sound_files::GamesMusicFile();
  if (music.empty()) {
    GTEST_SKIP() << "music.mod has not been generated (target assets)";
  }
  const auto out = folder_.Path("out.raw");
  ASSERT_TRUE(OpenInto(out));
  FMUSIC_MODULE* song = FMUSIC_LoadSong(music.c_str());
  ASSERT_NE(song, nullptr) << FMOD_ErrorString(FSOUND_GetError());
  ASSERT_TRUE(FMUSIC_PlaySong(song));
  EXPECT_TRUE(sound_files::WaitForSound(out, 44100 / 2)) << "music.mod stays silent";
  EXPECT_TRUE(FMUSIC_FreeSong(song));
}

// Switching the music off fades it out over a few milliseconds into silence: the last step, into the
// silence, is no larger than the steps the tune itself makes (a cut mid-wave would be a click).
TEST_F(ModPlayer, SwitchingOffFadesOutWithoutAClick) {
  std::filesystem::path music = sound_files::GamesMusicFile();
  if (music.empty()) {
    music = folder_.Write("tiny.mod", tiny_module::Build());
  }
  for (int round = 0; round < 3; ++round) {
    const auto out = folder_.Path("out" + std::to_string(round) + ".raw");
    ASSERT_TRUE(OpenInto(out));
    FMUSIC_MODULE* song = FMUSIC_LoadSong(music.c_str());
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(FMUSIC_PlaySong(song));
    // A different moment of the tune each round, well past its soft start and longer than the device block
    // and fade that the steps below leave out.
    ASSERT_TRUE(sound_files::WaitForSound(out, 2 * 44100 + round * 7919));
    FSOUND_Close();
    // All that was heard is in the file only once the device has closed: the block holding the fade is
    // written up to a device buffer (186 ms) after the close, so a file that merely stopped growing for a
    // while can be between two blocks, and end with the music cut where the fade is still to come.
    ASSERT_FALSE(brixel::sound::output_is_open()) << "round " << round;
    const auto samples = sound_files::ReadSamples(out);
    const std::size_t end = LastNonZero(samples) + 1;
    ASSERT_GT(end, 2000u);
    // Steps within each channel (samples are interleaved left, right), over the tune before the fade.
    std::vector<int> tuneSteps;
    for (std::size_t i = 2; i + kBlockAndFadeSamples < end; ++i) {
      tuneSteps.push_back(std::abs(samples[i] - samples[i - 2]));
    }
    std::sort(tuneSteps.begin(), tuneSteps.end());
    const int usual = tuneSteps[tuneSteps.size() * 999 / 1000];
    const int intoSilence = std::max(std::abs(samples[end - 1]), std::abs(samples[end - 2]));
    EXPECT_LE(intoSilence, usual) << "round " << round << ": a step of " << intoSilence
                                  << " into the silence, where the tune's 99.9th percentile step is "
                                  << usual;
    EXPECT_TRUE(FMUSIC_FreeSong(song));
  }
}

// Playing a song again, even one that played before on an earlier output, starts it from its first row.
TEST_F(ModPlayer, PlayingAgainStartsFromTheBeginning) {
  const std::string mod = folder_.Write("tiny.mod", tiny_module::Build());
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod.c_str());
  ASSERT_NE(song, nullptr);
  std::vector<std::int16_t> runs[2];
  for (int run = 0; run < 2; ++run) {
    const auto out = folder_.Path("out" + std::to_string(run) + ".raw");
    ASSERT_TRUE(OpenInto(out));
    ASSERT_TRUE(FMUSIC_PlaySong(song));
    ASSERT_TRUE(sound_files::WaitForSound(out, 44100 / 5));
    FSOUND_Close();
    runs[run] = sound_files::FromFirstSound(sound_files::ReadSamples(out));
  }
  const std::size_t compared = 2 * 44100 / 10;
  ASSERT_GE(runs[0].size(), compared);
  ASSERT_GE(runs[1].size(), compared);
  EXPECT_TRUE(std::equal(runs[0].begin(), runs[0].begin() + compared, runs[1].begin()))
      << "the second play did not start where the first did";
  EXPECT_TRUE(FMUSIC_FreeSong(song));
}

struct BadFile {
  const char* name;
  std::vector<unsigned char> bytes;  // what to write, for the cases that write a file at all
  int expected;
};

std::vector<unsigned char> Cut(std::size_t size) {
  std::vector<unsigned char> mod = tiny_module::Build();
  mod.resize(size);
  return mod;
}

std::vector<unsigned char> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<unsigned char> bytes(size);
  for (unsigned char& byte : bytes) {
    byte = static_cast<unsigned char>(generator());
  }
  return bytes;
}

// A module tag on random bytes: the decoder takes it for a module, and the size check must still refuse it.
std::vector<unsigned char> RandomWithModTag() {
  std::vector<unsigned char> bytes = RandomBytes(4096, 7);
  std::memcpy(bytes.data() + 1080, "M.K.", 4);
  return bytes;
}

void PrintTo(const BadFile& bad, std::ostream* os) {
  *os << bad.name;
}

class Refuses : public ModPlayer, public testing::WithParamInterface<BadFile> {};

TEST_P(Refuses, WithTheRightErrorAndNoSong) {
  const BadFile& bad = GetParam();
  std::string path = folder_.Path("absent.mod").string();
  if (std::string(bad.name) == "Folder") {
    path = folder_.Path("").string();
  } else if (std::string(bad.name) != "Missing") {
    path = folder_.Write("bad.mod", bad.bytes);
  }
  EXPECT_EQ(FMUSIC_LoadSong(path.c_str()), nullptr);
  EXPECT_EQ(FSOUND_GetError(), bad.expected) << FMOD_ErrorString(FSOUND_GetError());
  EXPECT_EQ(brixel::sound::live_song_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ModPlayer, Refuses,
    testing::Values(BadFile{"Missing", {}, FMOD_ERR_FILE_NOTFOUND}, BadFile{"Folder", {}, FMOD_ERR_FILE_BAD},
                    BadFile{"Empty", {}, FMOD_ERR_FILE_FORMAT},
                    BadFile{"CutInTheSampleHeaders", Cut(600), FMOD_ERR_FILE_FORMAT},
                    BadFile{"CutBeforeThePatterns", Cut(tiny_module::kHeaderBytes), FMOD_ERR_FILE_FORMAT},
                    BadFile{"CutInThePattern", Cut(tiny_module::kHeaderBytes + 500), FMOD_ERR_FILE_FORMAT},
                    BadFile{"CutInTheSample", Cut(tiny_module::kFileBytes - 1), FMOD_ERR_FILE_FORMAT},
                    BadFile{"RandomBytes", RandomBytes(4096, 1), FMOD_ERR_FILE_FORMAT},
                    BadFile{"ManyRandomBytes", RandomBytes(1 << 20, 2), FMOD_ERR_FILE_FORMAT},
                    BadFile{"RandomBytesWithAModuleTag", RandomWithModTag(), FMOD_ERR_FILE_FORMAT}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The size check must not refuse good modules: other channel counts, and files with bytes past the samples.
TEST_F(ModPlayer, LoadsCompleteModulesOfOtherShapes) {
  std::vector<unsigned char> withTrailer = tiny_module::Build();
  withTrailer.resize(withTrailer.size() + 100, 0x55);
  const std::pair<const char*, std::vector<unsigned char>> good[] = {
      {"six channels", tiny_module::Build(6)},
      {"eight channels", tiny_module::Build(8)},
      {"trailer", withTrailer}};
  for (const auto& [what, bytes] : good) {
    FMUSIC_MODULE* song = FMUSIC_LoadSong(folder_.Write("good.mod", bytes).c_str());
    EXPECT_NE(song, nullptr) << what << ": " << FMOD_ErrorString(FSOUND_GetError());
    EXPECT_TRUE(FMUSIC_FreeSong(song));
  }
  // A six-channel module cut in its last pattern row: the tag's channel count decides how much is missing.
  std::vector<unsigned char> cutSix = tiny_module::Build(6);
  cutSix.resize(tiny_module::kHeaderBytes + 64 * 4 * 5);
  EXPECT_EQ(FMUSIC_LoadSong(folder_.Write("cut.mod", cutSix).c_str()), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_FORMAT);
}

TEST_F(ModPlayer, NullAndStaleHandlesAreHarmless) {
  EXPECT_EQ(FMUSIC_LoadSong(nullptr), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);

  EXPECT_TRUE(FMUSIC_FreeSong(nullptr)) << "freeing nothing succeeds, as free(NULL) does";
  EXPECT_FALSE(FMUSIC_PlaySong(nullptr));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);

  const std::string mod = folder_.Write("tiny.mod", tiny_module::Build());
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod.c_str());
  ASSERT_NE(song, nullptr);
  EXPECT_FALSE(FMUSIC_PlaySong(song)) << "nothing to play on before FSOUND_Init";
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
  EXPECT_TRUE(FMUSIC_FreeSong(song));
  EXPECT_FALSE(FMUSIC_FreeSong(song)) << "a second free must be refused, not followed";
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  EXPECT_FALSE(FMUSIC_PlaySong(song));
}

TEST_F(ModPlayer, CloseWhenClosedAndInitTwiceAreHarmless) {
  FSOUND_Close();
  FSOUND_Close();
  EXPECT_FALSE(brixel::sound::output_is_open());

  const std::string mod = folder_.Write("tiny.mod", tiny_module::Build());
  ASSERT_TRUE(OpenInto(folder_.Path("first.raw")));
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod.c_str());
  ASSERT_TRUE(FMUSIC_PlaySong(song));

  // A second init without a close shuts the first output down, silencing its song, and opens anew.
  const auto second = folder_.Path("second.raw");
  ASSERT_TRUE(OpenInto(second));
  EXPECT_TRUE(brixel::sound::output_is_open());
  EXPECT_EQ(brixel::sound::playing_song(), nullptr);
  ASSERT_TRUE(FMUSIC_PlaySong(song));
  EXPECT_TRUE(sound_files::WaitForSound(second, 44100 / 10));
  EXPECT_TRUE(FMUSIC_FreeSong(song));
}

TEST_F(ModPlayer, RefusesMixRatesNoDeviceCanTake) {
  for (int rate : {0, -44100, 100, 10000000}) {
    EXPECT_EQ(FSOUND_Init(rate, 32, 2), 0) << rate;
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
    EXPECT_FALSE(brixel::sound::output_is_open());
  }
}

// FSOUND_Init does not wait for the device: an output that cannot open is said once on standard error, and
// the song it was to play is not playing until the output is there.
TEST_F(ModPlayer, AnOutputThatCannotOpenIsReportedOnceAndTheSongWaits) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  EXPECT_NE(FSOUND_Init(44100, 32, 2), 0) << "the open is under way, not waited for";
  const std::string mod = folder_.Write("tiny.mod", tiny_module::Build());
  FMUSIC_MODULE* song = FMUSIC_LoadSong(mod.c_str());
  ASSERT_NE(song, nullptr);
  EXPECT_TRUE(FMUSIC_PlaySong(song)) << "a song may be played while the output opens";
  EXPECT_FALSE(brixel::sound::output_is_open());
  EXPECT_FALSE(FMUSIC_IsPlaying(song)) << "nothing is heard without an output";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("sound output could not be opened: ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  FSOUND_Close();
  EXPECT_TRUE(FMUSIC_FreeSong(song));
}

// FMUSIC_IsPlaying follows the song through play, replacement, close and free.
TEST_F(ModPlayer, IsPlayingOnlyForTheSongPlayingOnAnOutput) {
  const std::string mod = folder_.Write("tiny.mod", tiny_module::Build());
  FMUSIC_MODULE* first = FMUSIC_LoadSong(mod.c_str());
  FMUSIC_MODULE* second = FMUSIC_LoadSong(mod.c_str());
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_FALSE(FMUSIC_IsPlaying(first)) << "before any output";
  ASSERT_TRUE(OpenInto(folder_.Path("out.raw")));
  ASSERT_TRUE(FMUSIC_PlaySong(first));
  EXPECT_TRUE(FMUSIC_IsPlaying(first)) << "playing, the output opening or open";
  EXPECT_FALSE(FMUSIC_IsPlaying(second));
  ASSERT_TRUE(FMUSIC_PlaySong(second));
  EXPECT_FALSE(FMUSIC_IsPlaying(first)) << "replaced";
  EXPECT_TRUE(FMUSIC_IsPlaying(second));
  FSOUND_Close();
  EXPECT_FALSE(FMUSIC_IsPlaying(second)) << "after the close";
  EXPECT_TRUE(FMUSIC_FreeSong(first));
  EXPECT_TRUE(FMUSIC_FreeSong(second));
  EXPECT_FALSE(FMUSIC_IsPlaying(second)) << "a freed song";
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
}

// Freeing the song while the audio thread renders it: the song must stop before its memory goes.
TEST_F(ModPlayer, FreeingAPlayingSongStopsItFirst) {
  const std::string mod = folder_.Write("tiny.mod", tiny_module::Build());
  const auto out = folder_.Path("out.raw");
  ASSERT_TRUE(OpenInto(out));
  for (int round = 0; round < 20; ++round) {
    FMUSIC_MODULE* song = FMUSIC_LoadSong(mod.c_str());
    ASSERT_TRUE(FMUSIC_PlaySong(song));
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 4 * 5));
    ASSERT_TRUE(FMUSIC_FreeSong(song));
    EXPECT_EQ(brixel::sound::playing_song(), nullptr);
  }
  EXPECT_TRUE(brixel::sound::output_is_open()) << "freeing a song leaves the output open";
}

TEST(ModPlayerErrors, EveryCodeHasItsOwnText) {
  std::set<std::string> texts;
  for (int code = FMOD_ERR_NONE; code <= FMOD_ERR_MEMORY; ++code) {
    texts.insert(FMOD_ErrorString(code));
  }
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(FMOD_ERR_MEMORY + 1));
  EXPECT_STREQ(FMOD_ErrorString(FMOD_ERR_FILE_NOTFOUND), "file not found");
  EXPECT_STREQ(FMOD_ErrorString(FMOD_ERR_FILE_FORMAT), "unknown or corrupt module format");
  EXPECT_STREQ(FMOD_ErrorString(-1), "unknown error");
  EXPECT_STREQ(FMOD_ErrorString(1000), "unknown error");
}

}  // namespace
