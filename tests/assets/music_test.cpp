// music.mod: a four-channel ProTracker module that libopenmpt plays for over a minute, cleanly, and loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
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

// Integrated loudness after ITU-R BS.1770-4: both channels K-weighted (a high shelf for the head, then a
// high-pass), mean squares over 400 ms blocks every 100 ms, blocks under -70 LUFS dropped, then blocks more
// than 10 LU under the loudness of those left dropped too.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages for a sample rate, from the analogue filters the standard's 48 kHz
// coefficients come from.
std::array<Biquad, 2> k_weighting(double rate) {
  constexpr double kPi = 3.14159265358979323846;
  std::array<Biquad, 2> stages;
  {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    stages[0] = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    stages[1] = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  return stages;
}

// Interleaved stereo at `rate`; -inf (as the lowest double) when every block is gated away.
double integrated_loudness(const std::vector<float>& stereo, double rate) {
  const std::size_t frames = stereo.size() / 2;
  std::array<std::array<Biquad, 2>, 2> filters = {k_weighting(rate), k_weighting(rate)};
  // Squared K-weighted samples of the two channels added (both channels weigh 1), summed per 100 ms step.
  const auto step = static_cast<std::size_t>(std::lround(rate / 10));
  std::vector<double> step_energy(frames / step, 0.0);
  for (std::size_t f = 0; f < step_energy.size() * step; ++f) {
    for (std::size_t c = 0; c < 2; ++c) {
      const double y = filters[c][1](filters[c][0](stereo[f * 2 + c]));
      step_energy[f / step] += y * y;
    }
  }
  std::vector<double> blocks;  // mean square of each 400 ms block
  for (std::size_t i = 0; i + 4 <= step_energy.size(); ++i) {
    blocks.push_back((step_energy[i] + step_energy[i + 1] + step_energy[i + 2] + step_energy[i + 3]) /
                     double(4 * step));
  }
  auto lufs = [](double mean_square) { return -0.691 + 10.0 * std::log10(mean_square); };
  auto gated_mean = [&](double threshold) {
    double sum = 0;
    std::size_t kept = 0;
    for (const double b : blocks) {
      if (b > 0 && lufs(b) > threshold) {
        sum += b;
        ++kept;
      }
    }
    return kept > 0 ? sum / double(kept) : 0.0;
  };
  const double absolute = gated_mean(-70.0);
  if (absolute <= 0)
    return std::numeric_limits<double>::lowest();
  const double relative = gated_mean(std::max(-70.0, lufs(absolute) - 10.0));
  return lufs(relative);
}

std::vector<float> sine(double frequency, double amplitude, double seconds, bool both_channels) {
  std::vector<float> sound;
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t f = 0; f < frames; ++f) {
    const auto v =
        static_cast<float>(amplitude * std::sin(2 * 3.14159265358979323846 * frequency * double(f) / kRate));
    sound.push_back(v);
    sound.push_back(both_channels ? v : 0.0f);
  }
  return sound;
}

// The meter against the standard's own figures: its 48 kHz filter coefficients, and a full-scale 997 Hz sine
// in one channel reading -3.01 LUFS; silence around a passage and a much quieter passage are gated out.
TEST(LoudnessMeter, MatchesTheStandardsCalibration) {
  const auto at48 = k_weighting(48000);
  EXPECT_NEAR(at48[0].b0, 1.53512485958697, 1e-9);
  EXPECT_NEAR(at48[0].b1, -2.69169618940638, 1e-9);
  EXPECT_NEAR(at48[0].b2, 1.19839281085285, 1e-9);
  EXPECT_NEAR(at48[0].a1, -1.69065929318241, 1e-9);
  EXPECT_NEAR(at48[0].a2, 0.73248077421585, 1e-9);
  EXPECT_NEAR(at48[1].a1, -1.99004745483398, 1e-9);
  EXPECT_NEAR(at48[1].a2, 0.99007225036621, 1e-9);

  const std::vector<float> tone = sine(997, 1.0, 10, false);
  EXPECT_NEAR(integrated_loudness(tone, kRate), -3.01, 0.03);
  EXPECT_NEAR(integrated_loudness(sine(997, 1.0, 10, true), kRate), 0.0, 0.03);

  // Ten seconds of tone are 97 whole blocks; the three blocks across its end hold 3/4, 1/2 and 1/4 of a
  // block's energy and pass both gates, while silence (absolute gate) and a tone 40 dB down (relative gate)
  // do not count at all.
  const double with_edges = -3.01 + 10 * std::log10((97 + 0.75 + 0.5 + 0.25) / 100);
  std::vector<float> with_silence(tone);
  with_silence.resize(tone.size() * 3, 0.0f);
  EXPECT_NEAR(integrated_loudness(with_silence, kRate), with_edges, 0.01);
  std::vector<float> with_whisper(tone);
  const std::vector<float> whisper = sine(997, 0.01, 20, false);
  with_whisper.insert(with_whisper.end(), whisper.begin(), whisper.end());
  EXPECT_NEAR(integrated_loudness(with_whisper, kRate), with_edges, 0.01);
  EXPECT_EQ(integrated_loudness(std::vector<float>(kRate * 2, 0.0f), kRate),
            std::numeric_limits<double>::lowest());
}

// As loud as other games' background music, with room left under it for the player's own volume.
TEST(Music, IntegratedLoudnessIsBetweenMinus18AndMinus16Lufs) {
  std::ostringstream log;
  const auto song = open_song(log);
  ASSERT_NE(song, nullptr);
  song->set_repeat_count(0);
  const std::vector<float> sound = render(*song, song->get_duration_seconds() + 1);
  const double loudness = integrated_loudness(sound, kRate);
  std::printf("integrated loudness of one pass: %.2f LUFS\n", loudness);
  EXPECT_GE(loudness, -18.0);
  EXPECT_LE(loudness, -16.0);
}

// The largest step between neighbouring samples of either channel, over frames [first, last).
float largest_step(const std::vector<float>& sound, std::size_t first, std::size_t last) {
  float largest = 0;
  for (std::size_t f = std::max<std::size_t>(first, 1); f < last && f < sound.size() / 2; ++f) {
    for (std::size_t c = 0; c < 2; ++c)
      largest = std::max(largest, std::abs(sound[f * 2 + c] - sound[(f - 1) * 2 + c]));
  }
  return largest;
}

// The last pattern ends with a position jump to the second order, where the groove begins: the sparse intro
// is heard once, at start-up. The seam is free of a click: no step between samples near it is larger than
// what the tune itself does 999 times in 1000.
TEST(Music, LoopsBackIntoItsGrooveWithoutAGapOrAClick) {
  const auto bytes = read_bytes(run_file("music.mod"));
  ASSERT_TRUE(bytes.has_value());
  ASSERT_GT(bytes->size(), 1084u);
  const std::vector<std::uint8_t>& b = *bytes;
  const std::size_t orders = b[950];
  ASSERT_GE(orders, 2u);
  const std::size_t last_pattern = b[952 + orders - 1];
  ASSERT_GE(b.size(), 1084 + (last_pattern + 1) * 1024);
  int jumps = 0;
  int target = -1;
  for (std::size_t row = 0; row < 64; ++row) {
    for (std::size_t channel = 0; channel < 4; ++channel) {
      const std::size_t at = 1084 + last_pattern * 1024 + (row * 4 + channel) * 4;
      if ((b[at + 2] & 0x0F) == 0xB) {
        ++jumps;
        target = b[at + 3];
        EXPECT_EQ(row, 63u) << "the jump ends the last pattern";
      }
    }
  }
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(target, 1) << "the loop goes back to the groove, after the intro";

  std::ostringstream log;
  const auto song = open_song(log);
  ASSERT_NE(song, nullptr);
  const double duration = song->get_duration_seconds();
  song->set_repeat_count(-1);
  const std::vector<float> sound = render(*song, duration + 5);
  ASSERT_EQ(sound.size(), static_cast<std::size_t>((duration + 5) * kRate) * 2)
      << "the song stopped instead of looping";
  EXPECT_EQ(song->get_current_order(), 1);

  const auto seam = static_cast<std::size_t>(std::lround(duration * kRate));
  std::vector<float> steps;
  for (std::size_t f = 1; f < seam; ++f) {
    for (std::size_t c = 0; c < 2; ++c)
      steps.push_back(std::abs(sound[f * 2 + c] - sound[(f - 1) * 2 + c]));
  }
  const auto rank = static_cast<std::ptrdiff_t>(double(steps.size()) * 0.999);
  std::nth_element(steps.begin(), steps.begin() + rank, steps.end());
  const float usual = steps[static_cast<std::size_t>(rank)];
  const std::size_t window = kRate / 100;  // 10 ms
  const float at_seam = largest_step(sound, seam - window, seam + window);
  std::printf("largest step within 10 ms of the seam %.4f, the tune's 99.9th percentile step %.4f\n", at_seam,
              usual);
  EXPECT_LE(at_seam, usual);

  // No silence at the seam, and the groove comes back as it first sounded after the intro.
  const std::vector<float> after(sound.begin() + static_cast<std::ptrdiff_t>(seam * 2), sound.end());
  EXPECT_LT(longest_quiet_seconds(after), 0.25);
  const auto groove = static_cast<std::size_t>(std::lround(duration / 8 * kRate));  // the first of 8 orders
  const double first = rms(sound, groove + kRate / 2, kRate);
  const double again = rms(sound, seam + kRate / 2, kRate);
  EXPECT_NEAR(again, first, first * 0.1);
}

}  // namespace
}  // namespace brixel::assets::test
