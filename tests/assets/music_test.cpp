// music.mod: a four-channel ProTracker module that libopenmpt plays for over a minute, cleanly, and loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "tests/assets/asset_files.h"

namespace brixel::assets::test {
namespace {

constexpr int kRate = 44100;

std::unique_ptr<openmpt::module> open_song(std::ostringstream& log) {
  std::ifstream in(run_file("music.mod"), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "music.mod is missing from " << run_dir();
    return nullptr;
  }
  try {
    return std::make_unique<openmpt::module>(in, log);
  } catch (const openmpt::exception& e) {
    ADD_FAILURE() << "libopenmpt cannot load music.mod: " << e.what();
    return nullptr;
  }
}

// Renders `seconds` of stereo sound (or until the song ends), as libopenmpt plays it in the game.
std::vector<float> render(openmpt::module& song, double seconds) {
  std::vector<float> sound;
  std::vector<float> block(4096 * 2);
  const auto wanted = static_cast<std::size_t>(seconds * kRate);
  std::size_t frames = 0;
  while (frames < wanted) {
    const std::size_t n =
        song.read_interleaved_stereo(kRate, std::min<std::size_t>(4096, wanted - frames), block.data());
    if (n == 0)
      break;
    sound.insert(sound.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n * 2));
    frames += n;
  }
  return sound;
}

double rms(const std::vector<float>& sound, std::size_t first_frame, std::size_t frames) {
  double sum = 0;
  for (std::size_t i = first_frame * 2; i < (first_frame + frames) * 2; ++i)
    sum += double(sound[i]) * sound[i];
  return std::sqrt(sum / double(frames * 2));
}

// The longest run of near-silence, measured in 50 ms steps.
double longest_quiet_seconds(const std::vector<float>& sound) {
  constexpr std::size_t kStep = kRate / 20;
  double longest = 0, current = 0;
  for (std::size_t frame = 0; frame + kStep <= sound.size() / 2; frame += kStep) {
    current = rms(sound, frame, kStep) < 0.003 ? current + 0.05 : 0;  // about -50 dB
    longest = std::max(longest, current);
  }
  return longest;
}

TEST(Music, IsAFourChannelProTrackerModuleThatLoadsWithoutComplaint) {
  const auto bytes = read_bytes(run_file("music.mod"));
  ASSERT_TRUE(bytes.has_value());
  ASSERT_GT(bytes->size(), 1084u);
  // The signature after 20 bytes of title, 31 sample headers of 30 bytes and the 130-byte order table.
  EXPECT_EQ(std::string(bytes->begin() + 1080, bytes->begin() + 1084), "M.K.");

  // Players forgive a lot, so the layout is checked by hand: the file holds exactly the patterns its order
  // list uses and the sample bytes its headers declare, and every loop lies inside its sample.
  const std::vector<std::uint8_t>& b = *bytes;
  auto word = [&](std::size_t at) { return std::size_t{b[at]} << 8 | b[at + 1]; };
  std::size_t sample_bytes = 0;
  for (std::size_t slot = 0; slot < 31; ++slot) {
    const std::size_t header = 20 + slot * 30;
    const std::size_t length = word(header + 22) * 2;
    const std::size_t loop_start = word(header + 26) * 2;
    const std::size_t loop_length = word(header + 28) * 2;
    EXPECT_LE(b[header + 25], 64) << "volume of sample " << slot + 1;
    if (loop_length > 2) {
      EXPECT_LE(loop_start + loop_length, length) << "loop of sample " << slot + 1;
    }
    sample_bytes += length;
  }
  const std::size_t orders = b[950];
  ASSERT_GE(orders, 1u);
  ASSERT_LE(orders, 128u);
  const std::size_t patterns =
      1 + *std::max_element(b.begin() + 952, b.begin() + 952 + static_cast<long>(orders));
  EXPECT_EQ(b.size(), 1084 + patterns * 1024 + sample_bytes);

  std::ostringstream log;
  const auto song = open_song(log);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->get_metadata("type"), "mod");
  EXPECT_EQ(song->get_num_channels(), 4);
  EXPECT_EQ(song->get_num_samples(), 31);
  EXPECT_EQ(log.str(), "") << "libopenmpt had something to say while loading";
}

TEST(Music, PlaysCleanlyForOverAMinuteWithoutASilentSecond) {
  std::ostringstream log;
  const auto song = open_song(log);
  ASSERT_NE(song, nullptr);
  const double duration = song->get_duration_seconds();
  EXPECT_GE(duration, 60.0);
  EXPECT_LE(duration, 240.0);  // a background loop, not a whole album

  song->set_repeat_count(0);
  const std::vector<float> sound = render(*song, duration + 10);
  ASSERT_GE(sound.size() / 2, static_cast<std::size_t>((duration - 0.5) * kRate)) << "the song stopped early";

  float peak = 0;
  for (const float v : sound)
    peak = std::max(peak, std::abs(v));
  EXPECT_LT(peak, 0.95f) << "the mix comes too close to full scale";
  EXPECT_GT(rms(sound, 0, sound.size() / 2), 0.03) << "the music is barely audible";
  EXPECT_LT(longest_quiet_seconds(sound), 1.0);
}

TEST(Music, LoopsBackToItsStartWithoutAGap) {
  std::ostringstream log;
  const auto song = open_song(log);
  ASSERT_NE(song, nullptr);
  const double duration = song->get_duration_seconds();
  song->set_repeat_count(-1);
  // Play across the loop point: the song must go on from its first order, with no silence at the seam.
  const std::vector<float> first_pass = render(*song, duration - 2);
  const std::vector<float> seam = render(*song, 5);
  ASSERT_EQ(seam.size(), std::size_t{5 * kRate * 2}) << "the song stopped instead of looping";
  EXPECT_EQ(song->get_current_order(), 0);
  EXPECT_LT(longest_quiet_seconds(seam), 0.25);
  // The second pass starts as the first one did.
  std::ostringstream fresh_log;
  const auto fresh = open_song(fresh_log);
  ASSERT_NE(fresh, nullptr);
  const std::vector<float> opening = render(*fresh, 3);
  const double again = rms(seam, static_cast<std::size_t>(2.5 * kRate), kRate / 2);
  const double first = rms(opening, kRate / 2, kRate / 2);
  EXPECT_NEAR(again, first, first * 0.25);
}

}  // namespace
}  // namespace brixel::assets::test
