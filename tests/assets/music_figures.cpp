// Measures of rendered music; the loudness meter follows ITU-R BS.1770-4, the range EBU Tech 3342.
#include "tests/assets/music_figures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace brixel::assets::test {
namespace {

constexpr double kPi = std::numbers::pi;

// Loudness of a mean square as BS.1770 defines it. A mean square of 1 gives -0.691, and 0 would
// give minus infinity, so callers test for b > 0 first.
double lufs(double mean_square) {
  return -0.691 + 10.0 * std::log10(mean_square);
}

// Squared K-weighted samples of the two channels added (both channels weigh 1), summed per 100 ms step.
std::vector<double> step_energies(const Stereo& sound, double rate, std::size_t first, std::size_t frames,
                                  std::size_t step) {
  // Each channel has its own two stages, applied stage 0 then stage 1.
  std::array<std::array<Biquad, 2>, 2> filters = {k_weighting(rate), k_weighting(rate)};
  // Only whole steps are measured. At 48000 Hz the step is 4800, so 10000 frames give 2 steps and
  // the last 400 frames are unused.
  std::vector<double> energy(frames / step, 0.0);
  for (std::size_t f = 0; f < energy.size() * step; ++f) {
    for (std::size_t c = 0; c < 2; ++c) {
      const double y = filters[c][1](filters[c][0](sound[(first + f) * 2 + c]));
      energy[f / step] += y * y;
    }
  }
  return energy;
}

// Mean squares of blocks `steps` long, one starting at every step.
std::vector<double> block_means(const std::vector<double>& energy, std::size_t steps, std::size_t step) {
  // Keeps a running sum over the last `steps` entries, and a block appears once the window is
  // full, so n steps give n - steps + 1 blocks. The divisor counts frames, so the two channels are
  // added, not averaged. max with 0 keeps rounding after the subtraction from giving a negative
  // mean.
  std::vector<double> blocks;
  double sum = 0;
  for (std::size_t i = 0; i < energy.size(); ++i) {
    sum += energy[i];
    if (i >= steps)
      sum -= energy[i - steps];
    if (i + 1 >= steps)
      blocks.push_back(std::max(0.0, sum) / double(steps * step));
  }
  return blocks;
}

// The mean of the blocks whose loudness is above the threshold. If none pass it returns 0, which
// callers read as silence.
double gated_mean(const std::vector<double>& blocks, double threshold) {
  double sum = 0;
  std::size_t kept = 0;
  for (const double b : blocks) {
    if (b > 0 && lufs(b) > threshold) {
      sum += b;
      ++kept;
    }
  }
  return kept > 0 ? sum / double(kept) : 0.0;
}

// An in-place radix-2 transform, so n must be a power of two (4096 here). The first loop reorders
// the array by bit-reversed index, with j counting i's reversed bits by carrying from the top bit.
// Then butterflies of doubling length combine the halves, using the twiddle factor exp(-2 pi i k /
// len).
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j)
      std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * kPi / double(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= turn) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

// Builds the two K-weighting stages for any sample rate by a bilinear transform prewarped with k =
// tan(pi f0 / rate). Each stage's first three values are the numerator, and its last two are the
// denominator terms divided by a0. Stage 1's numerator is 1, -2, 1.
std::array<Biquad, 2> k_weighting(double rate) {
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

double integrated_loudness(const Stereo& sound, double rate, std::size_t first, std::size_t frames) {
  // Clamps frames to what exists after first, so a first past the end gives no frames.
  frames = std::min(frames, sound.size() / 2 - std::min(first, sound.size() / 2));
  // The step is 100 ms rounded to whole frames: 44100 Hz gives 4410.
  const auto step = static_cast<std::size_t>(std::lround(rate / 10));
  // Blocks are 400 ms (4 steps) long and start every 100 ms, so consecutive blocks overlap by 300
  // ms.
  const std::vector<double> blocks = block_means(step_energies(sound, rate, first, frames, step), 4, step);
  const double absolute = gated_mean(blocks, -70.0);
  if (absolute <= 0)
    return std::numeric_limits<double>::lowest();
  // The relative gate sits 10 LU below the loudness of the blocks that pass -70. If they average
  // -20 LUFS, blocks must exceed -30. When no block passes -70, the result is the lowest double.
  return lufs(gated_mean(blocks, std::max(-70.0, lufs(absolute) - 10.0)));
}

// Uses 3 s blocks (30 steps) starting every 100 ms, with gates at -70 and then 20 LU below the
// loudness of the blocks that pass -70. The result is the 95th percentile minus the 10th of the
// kept blocks' loudnesses, with indices rounded. With 21 kept blocks these are entries 19 and 2.
double loudness_range(const Stereo& sound, double rate) {
  const auto step = static_cast<std::size_t>(std::lround(rate / 10));
  const std::vector<double> blocks =
      block_means(step_energies(sound, rate, 0, sound.size() / 2, step), 30, step);
  const double absolute = gated_mean(blocks, -70.0);
  if (absolute <= 0)
    return 0;
  const double threshold = lufs(absolute) - 20.0;
  std::vector<double> kept;
  for (const double b : blocks) {
    if (b > 0 && lufs(b) > threshold)
      kept.push_back(lufs(b));
  }
  std::sort(kept.begin(), kept.end());
  auto percentile = [&](double p) {
    return kept[static_cast<std::size_t>(std::lround(p * double(kept.size() - 1)))];
  };
  return percentile(0.95) - percentile(0.10);
}

// Oversamples by 4: each original sample plus three points between it and the next, each point
// from 24 taps of a Blackman-windowed sinc. Frames outside the sound count as 0. The result is the
// largest magnitude over both channels.
double true_peak(const Stereo& sound) {
  // Each point between samples from a windowed sinc over 12 samples either side.
  constexpr int kHalf = 12, kFactor = 4;
  std::array<std::array<double, 2 * kHalf>, kFactor> taps{};
  for (int phase = 1; phase < kFactor; ++phase) {
    const double offset = double(phase) / kFactor;
    for (int m = 0; m < 2 * kHalf; ++m) {
      // Phase 0 is the sample itself and is never interpolated. For phases 1 to 3 the offset is
      // fractional, so x is never 0 and the sinc never divides by zero.
      const double x = double(m - kHalf + 1) - offset;  // distance from the point to sample m
      const double sinc = std::sin(kPi * x) / (kPi * x);
      const double window = 0.42 + 0.5 * std::cos(kPi * x / kHalf) + 0.08 * std::cos(2 * kPi * x / kHalf);
      taps[static_cast<std::size_t>(phase)][static_cast<std::size_t>(m)] = sinc * window;
    }
  }
  const std::size_t frames = sound.size() / 2;
  double peak = 0;
  for (std::size_t c = 0; c < 2; ++c) {
    auto at = [&](std::ptrdiff_t f) {
      return f < 0 || f >= static_cast<std::ptrdiff_t>(frames) ? 0.0 : double(sound[std::size_t(f) * 2 + c]);
    };
    for (std::size_t f = 0; f < frames; ++f) {
      peak = std::max(peak, std::abs(at(std::ptrdiff_t(f))));
      for (int phase = 1; phase < kFactor; ++phase) {
        double v = 0;
        for (int m = 0; m < 2 * kHalf; ++m) {
          v += taps[static_cast<std::size_t>(phase)][static_cast<std::size_t>(m)] *
               at(std::ptrdiff_t(f) + m - kHalf + 1);
        }
        peak = std::max(peak, std::abs(v));
      }
    }
  }
  return peak;
}

// Counts samples, not frames, so a frame clipped in both channels counts twice.
std::size_t clipped_samples(const Stereo& sound) {
  return static_cast<std::size_t>(
      std::count_if(sound.begin(), sound.end(), [](float v) { return std::abs(v) >= 1.0f; }));
}

float largest_step(const Stereo& sound, std::size_t first, std::size_t last) {
  float largest = 0;
  // Starts at frame 1 because frame 0 has no frame before it, and stops at last or the end of the
  // sound, whichever comes first.
  for (std::size_t f = std::max<std::size_t>(first, 1); f < last && f < sound.size() / 2; ++f) {
    for (std::size_t c = 0; c < 2; ++c)
      largest = std::max(largest, std::abs(sound[f * 2 + c] - sound[(f - 1) * 2 + c]));
  }
  return largest;
}

float step_percentile(const Stereo& sound, std::size_t first, std::size_t last, double share) {
  std::vector<float> steps;
  for (std::size_t f = std::max<std::size_t>(first, 1); f < last && f < sound.size() / 2; ++f) {
    for (std::size_t c = 0; c < 2; ++c)
      steps.push_back(std::abs(sound[f * 2 + c] - sound[(f - 1) * 2 + c]));
  }
  if (steps.empty())
    return 0;
  // The rank is truncated: 101 steps with share 0.9 give rank 90. nth_element puts that rank's
  // value in place without sorting the rest.
  const auto rank = static_cast<std::ptrdiff_t>(double(steps.size() - 1) * share);
  std::nth_element(steps.begin(), steps.begin() + rank, steps.end());
  return steps[static_cast<std::size_t>(rank)];
}

// Splits first to last into 1 ms windows, starting at frame 2 at least because a second difference
// needs two frames before it. A short final window is dropped. Each returned position is the first
// frame of a window that stands out.
std::vector<std::size_t> find_clicks(const Stereo& sound, std::size_t first, std::size_t last, double rate,
                                     double factor) {
  last = std::min(last, sound.size() / 2);
  const auto window = static_cast<std::size_t>(rate / 1000);
  std::vector<float> breaks;  // the largest second difference of each millisecond
  for (std::size_t start = std::max<std::size_t>(first, 2); start + window <= last; start += window) {
    float largest = 0;
    for (std::size_t f = start; f < start + window; ++f) {
      for (std::size_t c = 0; c < 2; ++c) {
        const float d = sound[f * 2 + c] - 2 * sound[(f - 1) * 2 + c] + sound[(f - 2) * 2 + c];
        largest = std::max(largest, std::abs(d));
      }
    }
    breaks.push_back(largest);
  }
  // A break must also stand out from the whole passage: in a smooth, quiet stretch any note's start is many
  // times the breaks around it, yet far too small to hear as a click.
  std::vector<float> sorted(breaks);
  float loud = 0;
  if (!sorted.empty()) {
    const auto rank = static_cast<std::ptrdiff_t>(double(sorted.size() - 1) * 0.99);
    std::nth_element(sorted.begin(), sorted.begin() + rank, sorted.end());
    loud = sorted[static_cast<std::size_t>(rank)];
  }
  constexpr std::size_t kAround = 100;  // milliseconds either side
  std::vector<std::size_t> clicks;
  std::vector<float> near;
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    near.clear();
    // Compares against the windows up to 100 ms before and 99 after, leaving out the window itself
    // and the two on each side, so one click spread over neighbouring windows does not raise its
    // own baseline.
    for (std::size_t j = i > kAround ? i - kAround : 0; j < std::min(breaks.size(), i + kAround); ++j) {
      if (j + 2 < i || j > i + 2)
        near.push_back(breaks[j]);
    }
    if (near.empty())
      continue;
    const auto rank = static_cast<std::ptrdiff_t>(double(near.size() - 1) * 0.9);
    std::nth_element(near.begin(), near.begin() + rank, near.end());
    const float usual = near[static_cast<std::size_t>(rank)];
    // A click must beat the passage's 99th percentile and factor times the local 90th percentile.
    // It must also start more than 3 windows after the last reported click, so a burst reports
    // only its first window.
    if (breaks[i] > loud && breaks[i] > factor * usual &&
        (clicks.empty() || clicks.back() + 3 * window < std::max<std::size_t>(first, 2) + i * window)) {
      clicks.push_back(std::max<std::size_t>(first, 2) + i * window);
    }
  }
  return clicks;
}

// Mixes the channels to mono and reads Hann-windowed 4096-frame blocks that overlap by half. Bins
// 1 to 2047 add their energy to a band; the DC and Nyquist bins are skipped.
std::vector<double> band_shares_db(const Stereo& sound, double rate, std::size_t first, std::size_t frames,
                                   const std::vector<double>& upper_edges) {
  constexpr std::size_t kSize = 4096;
  std::vector<double> energy(upper_edges.size() + 1, 0.0);
  std::vector<std::complex<double>> block(kSize);
  for (std::size_t start = first; start + kSize <= first + frames && start + kSize <= sound.size() / 2;
       start += kSize / 2) {
    for (std::size_t i = 0; i < kSize; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / kSize);
      block[i] = hann * 0.5 * (sound[(start + i) * 2] + sound[(start + i) * 2 + 1]);
    }
    fft(block);
    for (std::size_t k = 1; k < kSize / 2; ++k) {
      const double hz = double(k) * rate / kSize;
      // upper_edges must ascend. Band i takes frequencies below edge i and at or above edge i - 1,
      // and the extra last band takes everything from the last edge up. At 48000 Hz, bin 10 is
      // 117.19 Hz.
      const auto band = static_cast<std::size_t>(
          std::upper_bound(upper_edges.begin(), upper_edges.end(), hz) - upper_edges.begin());
      energy[band] += std::norm(block[k]);
    }
  }
  double total = 0;
  for (const double e : energy)
    total += e;
  std::vector<double> shares;
  for (const double e : energy)
    shares.push_back(total > 0 && e > 0 ? 10 * std::log10(e / total) : std::numeric_limits<double>::lowest());
  return shares;
}

double decibels(double level) {
  // Amplitude to dB: 0.5 gives about -6.02. Zero or negative input gives the lowest double.
  return level > 0 ? 20 * std::log10(level) : std::numeric_limits<double>::lowest();
}

// Energy of the difference between the stretches starting at frames a and b, relative to the first
// stretch's energy. If b holds a at half amplitude, the ratio is 0.25, about -6.02 dB. Both
// stretches must lie inside the sound.
double difference_db(const Stereo& sound, std::size_t a, std::size_t b, std::size_t frames) {
  double base = 0, diff = 0;
  for (std::size_t i = 0; i < frames * 2; ++i) {
    const double x = sound[a * 2 + i], y = sound[b * 2 + i];
    base += x * x;
    diff += (x - y) * (x - y);
  }
  // Identical stretches give the lowest double. A silent first stretch with any difference gives
  // 0.
  if (diff == 0)
    return std::numeric_limits<double>::lowest();
  return base > 0 ? 10 * std::log10(diff / base) : 0.0;
}

}  // namespace brixel::assets::test
