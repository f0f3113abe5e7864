// Synthesises the instruments. Tuned voices loop over a whole number of cycles of every partial they hold,
// so their sustain never clicks; drums are one-shot and are computed at the rate of the note they play on.
#include "assets/music/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace brixel::assets {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAmigaClock = 7093789.2;  // PAL; a note's sample rate is this over twice its period

double rate_of_note(int note) {
  return kAmigaClock / (2.0 * note_period(note));
}

double smoothstep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// A fixed xorshift generator: the noise, and so the file, is the same on every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Scales to the full 8-bit range; the sample's volume sets its level in the mix instead.
std::vector<std::int8_t> quantise(const std::vector<double>& wave) {
  double peak = 1e-9;
  for (const double v : wave)
    peak = std::max(peak, std::abs(v));
  std::vector<std::int8_t> data;
  data.reserve(wave.size());
  for (const double v : wave)
    data.push_back(static_cast<std::int8_t>(std::lround(v / peak * 126.0)));
  return data;
}

struct Partial {
  int harmonic;
  double amplitude;
};

// A note's sustained body: each partial twice, the second copy one cycle per loop faster. The slow beating
// between the two copies gives the tone a gentle chorus while every partial still closes the loop exactly.
double chorus(const std::vector<Partial>& partials, double cycles_per_loop, std::size_t loop, std::size_t i,
              double second_copy) {
  double sum = 0;
  for (const Partial& p : partials) {
    const double a =
        kTwoPi * p.harmonic * cycles_per_loop * static_cast<double>(i) / static_cast<double>(loop);
    const double b =
        kTwoPi * p.harmonic * (cycles_per_loop + 1) * static_cast<double>(i) / static_cast<double>(loop);
    sum += p.amplitude * (std::sin(a) + second_copy * std::sin(b));
  }
  return sum;
}

// A round, plucked synth bass: bright at the start, settling into a warm sustain.
Sample make_bass() {
  constexpr std::size_t kCycle = 64, kAttack = kCycle * 48;
  std::vector<double> wave(kAttack + kCycle);
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = smoothstep(static_cast<double>(i) / kAttack);
    const double darkness = 0.3 + 0.95 * t;  // the filter closes while the note settles
    double v = 0;
    for (int h = 1; h <= 16; ++h)
      v += std::exp(-(h - 1) * darkness) / h * std::sin(kTwoPi * h * i / kCycle);
    // Half a cycle to swell in: the pluck keeps its edge without a tick at every note.
    const double envelope = smoothstep(static_cast<double>(i) / (kCycle / 2)) * (0.72 + 0.28 * (1.0 - t));
    wave[i] = v * envelope;
  }
  return {"bass", quantise(wave), 23, kAttack, kCycle};
}

// The melody voice: a soft electric-piano strike over a sustained, lightly chorused tone. The sustain keeps a
// gently falling row of upper partials (up to the twelfth, above 3 kHz from G4 up) so the tune reads clearly
// over the pads without getting loud.
Sample make_lead() {
  constexpr std::size_t kCycle = 32, kCycles = 256, kLoop = kCycle * kCycles, kAttack = kCycle * 64;
  const std::vector<Partial> body = {{1, 1.0},   {2, 0.36},  {3, 0.2},    {4, 0.12},
                                     {5, 0.08},  {6, 0.06},  {7, 0.045},  {8, 0.035},
                                     {9, 0.026}, {10, 0.02}, {11, 0.015}, {12, 0.011}};
  const std::vector<Partial> strike = {{2, 0.25}, {3, 0.2}, {5, 0.22}, {7, 0.14}, {9, 0.09}, {11, 0.06}};
  std::vector<double> wave(kAttack + kLoop);
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double fade = 1.0 - smoothstep(static_cast<double>(i) / kAttack);  // 0 from the loop on
    double v = chorus(body, kCycles, kLoop, i, 0.35);
    double ping = 0;
    for (const Partial& p : strike)
      ping += p.amplitude * std::sin(kTwoPi * p.harmonic * i / kCycle);
    v += ping * std::exp(-static_cast<double>(i) / 260.0) * fade;
    // The first two cycles swell in: with this many upper partials a sharper start ticks like a click.
    const double envelope = smoothstep(static_cast<double>(i) / (2 * kCycle)) *
                            (0.62 + 0.38 * std::exp(-static_cast<double>(i) / 600.0) * fade);
    wave[i] = v * envelope;
  }
  return {"lead", quantise(wave), 43, kAttack, kLoop};
}

// A pad holding a whole triad in just intonation, so one channel carries the harmony. `ratios` are the
// three tones' cycles over the shortest loop that holds whole cycles of all of them.
Sample make_pad(const char* name, std::array<int, 3> ratios, int copies) {
  constexpr std::size_t kRootCycle = 64;
  const std::size_t base_loop = kRootCycle * static_cast<std::size_t>(ratios[0]);
  const std::size_t loop = base_loop * static_cast<std::size_t>(copies);
  constexpr std::size_t kAttack = 2560;
  const std::vector<Partial> tone = {{1, 1.0}, {2, 0.34}, {3, 0.14}, {4, 0.06}};
  const std::array<double, 3> weight = {1.0, 0.8, 0.85};
  std::vector<double> wave(kAttack + loop);
  for (std::size_t i = 0; i < wave.size(); ++i) {
    double v = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      v += weight[k] * chorus(tone, static_cast<double>(ratios[k] * copies), loop, i, 0.6);
    }
    const double swell = i < kAttack ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / kAttack) : 1.0;
    wave[i] = v * swell;
  }
  return {name, quantise(wave), 25, kAttack, loop};
}

// A soft mallet bell, one-shot: the fundamental rings on, the fourth partial (a vibraphone's two octaves) and
// a brief inharmonic strike fade fast. C-2 sounds as C5; the ring decays to nothing before the sample ends.
Sample make_bell() {
  constexpr double kCycle = 16;
  constexpr std::size_t kLength = 14000;  // about 1.7 s on C-2
  std::vector<double> wave(kLength);
  for (std::size_t i = 0; i < kLength; ++i) {
    const double x = static_cast<double>(i);
    const double cycles = x / kCycle;
    const double ring = std::sin(kTwoPi * cycles) * std::exp(-x / 4200.0);
    const double overtone = 0.32 * std::sin(kTwoPi * 4 * cycles) * std::exp(-x / 900.0);
    const double strike = 0.18 * std::sin(kTwoPi * 2.76 * cycles) * std::exp(-x / 160.0);
    const double tail = 1.0 - smoothstep((x - kLength * 0.8) / (kLength * 0.2));
    wave[i] = (ring + overtone + strike) * smoothstep(x / 24.0) * tail;
  }
  return {"bell", quantise(wave), 28, 0, 0};
}

Sample make_kick() {
  const double rate = rate_of_note(kDrumNote);
  const auto length = static_cast<std::size_t>(0.34 * rate) & ~std::size_t{1};
  Noise noise(0x4B1C);
  std::vector<double> wave(length);
  double phase = 0, click = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = i / rate;
    const double pitch = 46.0 + 118.0 * std::exp(-t / 0.03);  // the drop in pitch is the thump
    phase += kTwoPi * pitch / rate;
    click += 0.35 * (noise.next() - click);
    // Body and click both rise from silence over a fraction of a millisecond: a drum that starts off zero
    // clicks at every note start.
    const double rise = std::min(1.0, t / 0.0006);
    const double body = std::sin(phase) * std::exp(-t / 0.17);
    const double beater = 0.25 * click * std::exp(-t / 0.003) * smoothstep(t / 0.001);
    const double tail = 1.0 - smoothstep((t - 0.26) / 0.08);
    wave[i] = std::tanh(1.6 * (body + beater)) * rise * tail;
  }
  return {"kick", quantise(wave), 42, 0, 0};
}

Sample make_snare() {
  const double rate = rate_of_note(kDrumNote);
  const auto length = static_cast<std::size_t>(0.26 * rate) & ~std::size_t{1};
  Noise noise(0x5A12);
  std::vector<double> wave(length);
  double low = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = i / rate;
    const double tone =
        (std::sin(kTwoPi * 185.0 * t) + 0.55 * std::sin(kTwoPi * 332.0 * t)) * std::exp(-t / 0.045);
    const double n = noise.next();
    low += 0.32 * (n - low);  // keeps the hiss from getting harsh
    const double rattle = (n - 0.6 * low) * std::exp(-t / 0.075);
    const double tail = 1.0 - smoothstep((t - 0.2) / 0.06);
    wave[i] = (0.55 * tone + 0.8 * rattle) * std::min(1.0, t / 0.0005) * tail;
  }
  return {"snare", quantise(wave), 32, 0, 0};
}

// Hi-hats: high-passed noise with a little metallic ring, at the bright rate of kHatNote.
Sample make_hat(const char* name, double decay, double seconds, int volume, std::uint32_t seed) {
  const double rate = rate_of_note(kHatNote);
  const auto length = static_cast<std::size_t>(seconds * rate) & ~std::size_t{1};
  Noise noise(seed);
  const std::array<double, 6> ring = {2053.0, 3044.0, 3696.0, 5227.0, 5400.0, 8000.0};
  std::vector<double> wave(length);
  double low1 = 0, low2 = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = i / rate;
    double metal = 0;
    for (const double f : ring)
      metal += std::sin(kTwoPi * f * t) > 0 ? 1.0 : -1.0;
    const double raw = noise.next() + 0.12 * metal;
    low1 += 0.55 * (raw - low1);
    const double high = raw - low1;
    low2 += 0.5 * (high - low2);
    const double bright = high - 0.5 * low2;
    const double tail = 1.0 - smoothstep((t - seconds * 0.75) / (seconds * 0.25));
    wave[i] = bright * std::exp(-t / decay) * smoothstep(t / 0.001) * tail;
  }
  return {name, quantise(wave), volume, 0, 0};
}

}  // namespace

std::vector<Sample> make_instruments() {
  return {
      make_bass(),
      make_lead(),
      make_pad("pad major", {4, 5, 6}, 48),
      make_pad("pad minor", {10, 12, 15}, 20),
      make_kick(),
      make_snare(),
      make_hat("hat", 0.02, 0.09, 9, 0x4A7),
      make_hat("open hat", 0.11, 0.42, 8, 0x0E4),
      make_bell(),
  };
}

}  // namespace brixel::assets
