// Measures of rendered music: loudness after ITU-R BS.1770-4 and EBU Tech 3342, true peak, clipping, steps
// between samples, clicks and the spread of a passage over frequency bands.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace brixel::assets::test {

// All sound here is interleaved stereo, as libopenmpt and openmpt123 render it.
using Stereo = std::vector<float>;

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
std::array<Biquad, 2> k_weighting(double rate);

// Integrated loudness (LUFS) of frames [first, first + frames); the whole sound by default. Blocks of 400 ms
// every 100 ms, gated at -70 LUFS and then at 10 LU under what is left. -inf (as the lowest double) when
// every block is gated away.
double integrated_loudness(const Stereo& sound, double rate, std::size_t first = 0,
                           std::size_t frames = static_cast<std::size_t>(-1));

// Loudness range (LU): the spread between the 10th and 95th percentiles of the short-term (3 s) loudness,
// taken every 100 ms, gated at -70 LUFS and at 20 LU under the short-term blocks' own mean.
double loudness_range(const Stereo& sound, double rate);

// The largest magnitude of either channel between samples, found by four times oversampling (as the
// standard's true-peak meter does), as a linear value (1 is full scale).
double true_peak(const Stereo& sound);

// Samples of either channel at or beyond full scale: what a 16-bit output clips.
std::size_t clipped_samples(const Stereo& sound);

// The largest step between neighbouring samples of either channel, over frames [first, last).
float largest_step(const Stereo& sound, std::size_t first, std::size_t last);

// The step between neighbouring samples that `share` of all steps in frames [first, last) stay under.
float step_percentile(const Stereo& sound, std::size_t first, std::size_t last, double share);

// Clicks: places where the waveform breaks (its second difference) far above what the music around it does.
// A millisecond counts as a click when its largest break exceeds `factor` times what 90% of the milliseconds
// in the 200 ms around it stay under, and what 99% of all the milliseconds in [first, last) stay under.
// Returns the frames where clicks start.
std::vector<std::size_t> find_clicks(const Stereo& sound, std::size_t first, std::size_t last, double rate,
                                     double factor = 4.0);

// How the energy of frames [first, first + frames) spreads over bands with the given upper edges (Hz; the
// last band reaches the Nyquist frequency): each band's share of the whole, in dB.
std::vector<double> band_shares_db(const Stereo& sound, double rate, std::size_t first, std::size_t frames,
                                   const std::vector<double>& upper_edges);

// 20 log10 of a level; -inf (as the lowest double) for 0.
double decibels(double level);

// The RMS of a - b over the same number of frames, relative to the RMS of a, in dB: how far from a copy
// of a the passage b is (very negative: a copy).
double difference_db(const Stereo& sound, std::size_t a, std::size_t b, std::size_t frames);

}  // namespace brixel::assets::test
