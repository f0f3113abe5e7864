// music.mod: a four-channel ProTracker module that libopenmpt plays for minutes, cleanly, and loops.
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
#include "tests/assets/music_figures.h"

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
  // Every pattern is heard once a round, in the order it is stored: no section of the tune is a copy of
  // another, so nothing repeats before the loop closes.
  for (std::size_t i = 0; i < orders; ++i)
    EXPECT_EQ(b[952 + i], i) << "order " << i;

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
  EXPECT_LE(duration, 420.0);  // a background loop, not a whole album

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

// The loudness range against EBU Tech 3342's first cases: 20 s of a 1 kHz stereo tone at -20 dBFS then
// 20 s at -30 dBFS span 10 LU; at -20 then -15 dBFS, 5 LU.
TEST(LoudnessMeter, RangeMatchesTheEbuCases) {
  auto steps = [](double first_db, double second_db) {
    std::vector<float> sound = sine(1000, std::pow(10.0, first_db / 20), 20, true);
    const std::vector<float> second = sine(1000, std::pow(10.0, second_db / 20), 20, true);
    sound.insert(sound.end(), second.begin(), second.end());
    return sound;
  };
  EXPECT_NEAR(loudness_range(steps(-20, -30), kRate), 10.0, 0.1);
  EXPECT_NEAR(loudness_range(steps(-20, -15), kRate), 5.0, 0.1);
}

// A tone at a quarter of the sample rate, sampled 45 degrees off its crests, peaks 3 dB above its samples;
// the true-peak meter finds the crests, and the clipping count sees only samples at full scale.
TEST(LoudnessMeter, TruePeakFindsCrestsBetweenSamples) {
  std::vector<float> tone;
  for (int f = 0; f < kRate; ++f) {
    const auto v = static_cast<float>(0.5 * std::sin(3.14159265358979323846 * (f / 2.0 + 0.25)));
    tone.push_back(v);
    tone.push_back(v);
  }
  // Within the 0.2 dB over the true peak that EBU Tech 3341 allows a meter.
  EXPECT_NEAR(decibels(true_peak(tone)), decibels(0.5), 0.2);
  EXPECT_NEAR(decibels(*std::max_element(tone.begin(), tone.end())), decibels(0.5) - 3.01, 0.01);
  EXPECT_EQ(clipped_samples(tone), 0u);
  tone[100] = 1.0f;
  tone[201] = -1.2f;
  EXPECT_EQ(clipped_samples(tone), 2u);
}

// The click finder marks both ends of a step in a quiet tone, where they are.
TEST(LoudnessMeter, ClickFinderMarksTheEndsOfAStep) {
  std::vector<float> sound = sine(220, 0.2, 2, true);
  const std::size_t at = kRate;
  for (std::size_t f = at; f < at + 200; ++f) {
    sound[f * 2] += 0.05f;  // a step up and back down, as a sample starting off zero would give
    sound[f * 2 + 1] += 0.05f;
  }
  const std::vector<std::size_t> clicks = find_clicks(sound, 0, sound.size() / 2, kRate);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_NEAR(double(clicks[0]), double(at), kRate / 500.0);
  EXPECT_NEAR(double(clicks[1]), double(at + 200), kRate / 500.0);
}

// The last pattern ends with a position jump to the second order, where the groove begins: the sparse intro
// is heard once, at start-up. The seam is free of a click: no step between samples near it is larger than
// where the loop first begins.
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
  // Rendered a little at a time, noting where the loop's first order begins each time: the mixer counts
  // whole frames a tick, so over minutes the song's nominal times drift from the frames by a tenth of a
  // second.
  std::vector<float> sound;
  std::vector<std::size_t> entries;
  std::vector<float> block(32 * 2);
  bool inside = false;
  while (sound.size() < static_cast<std::size_t>((duration + 5) * kRate) * 2) {
    const std::size_t n = song->read_interleaved_stereo(kRate, 32, block.data());
    if (n == 0)
      break;
    sound.insert(sound.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n * 2));
    const bool at_loop = song->get_current_order() == 1 && song->get_current_row() == 0;
    if (at_loop && !inside)
      entries.push_back(sound.size() / 2 - n / 2);
    inside = at_loop;
  }
  ASSERT_GE(sound.size(), static_cast<std::size_t>((duration + 5) * kRate) * 2)
      << "the song stopped instead of looping";
  ASSERT_EQ(entries.size(), 2u) << "the loop's first order begins once after the intro and once at the seam";

  // The same notes start at the loop's first entry, after the intro, without a jump: a click the jump made
  // would show as a larger step at the seam than there.
  const std::size_t groove = entries[0], seam = entries[1];
  EXPECT_NEAR(double(seam) / kRate, duration, 0.5);
  const std::size_t window = kRate / 100;  // 10 ms
  const float at_seam = largest_step(sound, seam - window, seam + window);
  const float at_entry = largest_step(sound, groove - window, groove + window);
  std::printf("largest step within 10 ms of the seam %.4f, of the loop's first entry %.4f\n", at_seam,
              at_entry);
  EXPECT_LE(at_seam, at_entry * 1.001f);

  // No silence at the seam, and the groove comes back as it first sounded after the intro.
  const std::vector<float> after(sound.begin() + static_cast<std::ptrdiff_t>(seam * 2), sound.end());
  EXPECT_LT(longest_quiet_seconds(after), 0.25);
  const double first = rms(sound, groove + kRate / 2, kRate);
  const double again = rms(sound, seam + kRate / 2, kRate);
  EXPECT_NEAR(again, first, first * 0.1);
}

}  // namespace
}  // namespace brixel::assets::test
