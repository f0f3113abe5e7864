// music_report: the figures of music.mod beside their goals, from the module and a render of two rounds.
// Usage: music_report MODULE RATE < RENDER, RENDER being raw 32-bit float stereo looping for ever, as
// openmpt123 --repeat -1 --stdout --float writes it; the report reads two rounds of the loop and a little
// more. With --length it only prints how many seconds that is.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/assets/music_figures.h"

using namespace brixel::assets::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr double kAmigaClock = 7093789.2;  // PAL: a note's sample rate is this over twice its period

// Goals of the tune for a long session.
constexpr double kLoudnessGoal = -20.0, kLoudnessSlack = 1.0;
constexpr double kRangeGoal = 3.0;         // LU, at least
constexpr double kTruePeakGoal = -3.0;     // dBFS, at most
constexpr double kRepeatGoal = 240.0;      // seconds before anything repeats, at least
constexpr std::size_t kSizeGoal = 250000;  // bytes, under
constexpr double kCopyDb = -20.0;          // a passage this close to an earlier one is heard as a copy

// One order as it plays in the render.
struct Segment {
  int order = 0;
  int pattern = 0;
  double start = 0;  // seconds
  double length = 0;
  bool jumped_to = false;  // reached by a position jump rather than by running on
};

std::size_t word(const Bytes& b, std::size_t at) {
  return std::size_t{b[at]} << 8 | b[at + 1];
}

// Plays the order list as a ProTracker player times it (speed and tempo from Fxx, jumps from Bxx and Dxx)
// until the loop has closed `rounds` times, then `after` seconds more. libopenmpt mixes a whole number of
// frames a tick, rounded down: at 100 beats a minute that is 1102 frames at 44.1 kHz, not 1102.5, which adds
// up to 35 ms over a minute and a quarter. The song's very first tick still runs at the format's starting
// tempo, before the first row's own setting takes hold. `drum_hits` gets the time of every note of a sample
// named as a drum.
std::vector<Segment> walk(const Bytes& b, double rate, int rounds, double after, int& loop_order,
                          std::vector<double>& drum_hits) {
  const int orders = b[950];
  std::vector<Segment> segments;
  int order = 0, row = 0, speed = 6, tempo = 125;
  const double first_tick = std::floor(rate * 2.5 / tempo) / rate;
  auto is_drum = [&](int slot) {
    if (slot < 1 || slot > 31)
      return false;
    const std::string name(reinterpret_cast<const char*>(&b[20 + std::size_t(slot - 1) * 30]),
                           strnlen(reinterpret_cast<const char*>(&b[20 + std::size_t(slot - 1) * 30]), 22));
    return name == "kick" || name == "snare" || name == "hat" || name == "open hat";
  };
  double time = 0, end = std::numeric_limits<double>::max();
  bool jumped = false;
  int jumps = 0;
  loop_order = -1;
  // A song that never jumps back ends after its last order; a hundred passes stop a walk that never closes.
  while (time < end && orders > 0 && segments.size() < 100 * std::size_t(orders)) {
    if (jumped && ++jumps == rounds)
      end = time + after;
    if (row == 0 || segments.empty() || jumped) {
      segments.push_back({order, b[952 + std::size_t(order)], time, 0, jumped});
    }
    jumped = false;
    const std::size_t pattern = b[952 + std::size_t(order)];
    int next_order = -1, next_row = 0;
    for (std::size_t channel = 0; channel < 4; ++channel) {
      const std::size_t at = 1084 + pattern * 1024 + (std::size_t(row) * 4 + channel) * 4;
      const int effect = b[at + 2] & 0x0F, param = b[at + 3];
      if (is_drum((b[at] & 0xF0) | (b[at + 2] >> 4)) && ((b[at] & 0x0F) << 8 | b[at + 1]) != 0)
        drum_hits.push_back(time);
      if (effect == 0xF && param > 0)
        (param < 32 ? speed : tempo) = param;
      if (effect == 0xB) {
        next_order = param;
        loop_order = param;
      }
      if (effect == 0xD) {
        next_order = next_order < 0 ? order + 1 : next_order;
        next_row = (param >> 4) * 10 + (param & 0xF);
      }
    }
    const double tick = std::floor(rate * 2.5 / tempo) / rate;
    time += time == 0 ? first_tick + (speed - 1) * tick : speed * tick;
    if (next_order >= 0) {
      order = next_order % orders;
      row = next_row;
      jumped = true;
    } else if (++row == 64) {
      row = 0;
      if (++order == orders)
        break;
    }
  }
  for (std::size_t i = 0; i < segments.size(); ++i)
    segments[i].length = (i + 1 < segments.size() ? segments[i + 1].start : time) - segments[i].start;
  return segments;
}

const char* verdict(bool met) {
  return met ? "met" : "MISSED";
}

std::string db(double v) {
  char text[32];
  if (v <= std::numeric_limits<double>::lowest())
    return "-inf";
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Each sample's own figures: how it starts (a start off zero clicks), how its loop closes, and how bright it
// is when played on C-3.
void report_samples(const Bytes& b) {
  std::printf(
      "\nsamples (start: first value and largest step in the first ms, as shares of the peak; loop: the "
      "step across the loop's seam beside the sample's 99th percentile step; above 3 kHz: share of the "
      "energy when played on C-3)\n");
  std::printf("  %-2s %-12s %3s %7s %8s %8s %10s %10s %9s\n", "#", "name", "vol", "bytes", "first", "1st ms",
              "loop seam", "usual", ">3 kHz");
  const int orders = b[950];
  const int patterns = 1 + *std::max_element(b.begin() + 952, b.begin() + 952 + orders);
  std::size_t at = 1084 + std::size_t(patterns) * 1024;
  for (std::size_t slot = 0; slot < 31; ++slot) {
    const std::size_t header = 20 + slot * 30;
    const std::size_t length = word(b, header + 22) * 2;
    if (length == 0)
      continue;
    const std::string name(reinterpret_cast<const char*>(&b[header]),
                           strnlen(reinterpret_cast<const char*>(&b[header]), 22));
    const std::size_t loop_start = word(b, header + 26) * 2, loop_length = word(b, header + 28) * 2;
    std::vector<double> data;
    for (std::size_t i = 0; i < length && at + i < b.size(); ++i)
      data.push_back(static_cast<std::int8_t>(b[at + i]) / 128.0);
    at += length;
    double peak = 1e-9;
    for (const double v : data)
      peak = std::max(peak, std::abs(v));
    const double rate = kAmigaClock / (2.0 * 214);
    double first_ms = std::abs(data[0]);
    for (std::size_t i = 1; i < data.size() && i < std::size_t(rate / 1000); ++i)
      first_ms = std::max(first_ms, std::abs(data[i] - data[i - 1]));
    std::vector<double> steps;
    for (std::size_t i = 1; i < data.size(); ++i)
      steps.push_back(std::abs(data[i] - data[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
    const double usual = steps[steps.size() * 99 / 100];
    std::string seam = "-";
    if (loop_length > 2 && loop_start + loop_length <= data.size()) {
      seam = db(std::abs(data[loop_start] - data[loop_start + loop_length - 1]) / peak * 100);
      seam += "%";
    }
    Stereo sound;
    for (const double v : data) {
      sound.push_back(float(v));
      sound.push_back(float(v));
    }
    const auto shares = band_shares_db(sound, rate, 0, data.size(), {3000.0});
    std::printf("  %-2zu %-12s %3d %7zu %7.1f%% %7.1f%% %10s %9.1f%% %6s dB\n", slot + 1, name.c_str(),
                b[header + 25], length, std::abs(data[0]) / peak * 100, first_ms / peak * 100, seam.c_str(),
                usual / peak * 100, db(shares[1]).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool length_only = argc == 4 && std::string(argv[3]) == "--length";
  if (argc != 3 && !length_only) {
    std::fprintf(stderr, "usage: %s MODULE RATE [--length] < RENDER\n", argc > 0 ? argv[0] : "music_report");
    return 2;
  }
  std::ifstream module_in(argv[1], std::ios::binary);
  const Bytes b{std::istreambuf_iterator<char>(module_in), std::istreambuf_iterator<char>()};
  if (b.size() < 1084 || std::string(b.begin() + 1080, b.begin() + 1084) != "M.K.") {
    std::fprintf(stderr, "music_report: %s is not a four-channel ProTracker module\n", argv[1]);
    return 1;
  }
  const double rate = std::stod(argv[2]);
  if (!(rate >= 8000 && rate <= 192000)) {
    std::fprintf(stderr, "music_report: a rate of %s Hz is out of reach\n", argv[2]);
    return 2;
  }
  int loop_order = -1;
  std::vector<double> drum_hits;
  const std::vector<Segment> segments = walk(b, rate, 2, 3.0, loop_order, drum_hits);
  auto frame = [&](double seconds) { return std::size_t(std::lround(seconds * rate)); };
  const std::size_t wanted = frame(segments.back().start + segments.back().length);
  if (length_only) {
    std::printf("%.3f\n", double(wanted) / rate);
    return 0;
  }

  // Two rounds, then no more: the renderer is stopped by the closed pipe.
  Stereo sound(wanted * 2);
  const std::size_t got = std::fread(sound.data(), sizeof(float), sound.size(), stdin);
  const std::size_t frames = got / 2;
  sound.resize(frames * 2);
  if (frames < wanted) {
    std::fprintf(stderr, "music_report: the render stopped after %.1f s of the %.1f s two rounds take\n",
                 double(frames) / rate, double(wanted) / rate);
    return 1;
  }
  const int orders = b[950];
  const int patterns = 1 + *std::max_element(b.begin() + 952, b.begin() + 952 + orders);
  double intro = 0, pass = 0;
  for (const Segment& s : segments) {
    if (s.order == loop_order && intro == 0 && s.start > 0)
      intro = s.start;
    if (s.jumped_to && pass == 0)
      pass = s.start;
  }

  // The first passage heard again as it was: each order's passage against every earlier one of its length.
  std::vector<std::pair<int, double>> closest(segments.size(), {-1, 0.0});
  double repeat_at = -1, repeat_after = -1;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const std::size_t a = frame(segments[k].start), n = frame(segments[k].length);
    if (a + n > frames)
      continue;
    for (std::size_t j = 0; j < k; ++j) {
      if (std::abs(segments[j].length - segments[k].length) > 1e-6)
        continue;
      const double d = difference_db(sound, frame(segments[j].start), a, n);
      if (closest[k].first < 0 || d < closest[k].second)
        closest[k] = {int(j), d};
    }
    if (repeat_at < 0 && closest[k].first >= 0 && closest[k].second < kCopyDb) {
      repeat_at = segments[k].start;
      repeat_after = segments[k].start - segments[std::size_t(closest[k].first)].start;
    }
  }

  const double loudness = integrated_loudness(sound, rate);
  const double range = loudness_range(sound, rate);
  const double peak = decibels(true_peak(sound));
  const std::size_t clipped = clipped_samples(sound);
  // Drum hits are sharp by nature (their own starts are checked with the samples below): a click is a break
  // away from them.
  std::vector<std::size_t> clicks;
  std::size_t at_drums = 0;
  for (const std::size_t c : find_clicks(sound, 0, frames, rate)) {
    const double t = double(c) / rate;
    const auto hit = std::lower_bound(drum_hits.begin(), drum_hits.end(), t - 0.006);
    if (hit != drum_hits.end() && *hit <= t + 0.002)
      ++at_drums;
    else
      clicks.push_back(c);
  }

  std::printf("music.mod: %zu bytes (goal: under %zu) %s\n", b.size(), kSizeGoal,
              verdict(b.size() < kSizeGoal));
  std::printf(
      "orders %d, patterns %d; the loop goes back to order %d at %.1f s; one pass %.1f s, a round of "
      "the loop %.1f s\n",
      orders, patterns, loop_order, intro, pass, pass - intro);
  if (repeat_at < 0) {
    std::printf("first exact repeat: none in the %.1f s rendered (goal: %.0f s or more before one) %s\n",
                double(frames) / rate, kRepeatGoal, verdict(double(frames) / rate >= kRepeatGoal));
  } else {
    std::printf("first exact repeat: at %.1f s, of what played %.1f s before (goal: %.0f s or more) %s\n",
                repeat_at, repeat_after, kRepeatGoal, verdict(repeat_after >= kRepeatGoal));
  }
  std::printf("integrated loudness: %.1f LUFS (goal: %.0f +-%.0f) %s\n", loudness, kLoudnessGoal,
              kLoudnessSlack, verdict(std::abs(loudness - kLoudnessGoal) <= kLoudnessSlack));
  std::printf("loudness range: %.1f LU (goal: %.0f or more) %s\n", range, kRangeGoal,
              verdict(range >= kRangeGoal));
  std::printf("true peak: %.1f dBFS (goal: %.0f or lower) %s\n", peak, kTruePeakGoal,
              verdict(peak <= kTruePeakGoal));
  std::printf("clipped samples: %zu (goal: 0) %s\n", clipped, verdict(clipped == 0));
  std::printf(
      "clicks (a break 4x what the music around it does, and above the tune's 99th percentile), away "
      "from drum hits: %zu (goal: 0) %s; at drum hits: %zu\n",
      clicks.size(), verdict(clicks.empty()), at_drums);
  for (std::size_t i = 0; i < clicks.size() && i < 10; ++i)
    std::printf("  click at %.3f s\n", double(clicks[i]) / rate);

  // The seam: each jump back against the loop's first entry, where the same notes start after the intro
  // without a jump. A click made by the jump shows as a larger step there, or as a click found near it.
  const float usual = step_percentile(sound, 0, frames, 0.999);
  const std::size_t window = frame(0.01), first = frame(intro);
  const float at_entry = largest_step(sound, first - std::min(first, window), first + window);
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (!segments[k].jumped_to)
      continue;
    const std::size_t at = frame(segments[k].start);
    const float step = largest_step(sound, at - window, at + window);
    const auto near = std::count_if(clicks.begin(), clicks.end(), [&](std::size_t c) {
      return c + 5 * window > at && c < at + 5 * window;
    });
    // From 10 ms on: the notes the jump cut are still fading for a few milliseconds, as the intro's are.
    const std::size_t n = std::min(frame(2.0), frames - at - window);
    std::printf(
        "seam at %.1f s: largest step within 10 ms %.4f, at the loop's first entry %.4f (goal: no larger) "
        "%s; clicks within 50 ms: %td (goal: 0) %s; the %.1f s after its first 10 ms against the first "
        "entry's: %s dB\n",
        segments[k].start, step, at_entry, verdict(step <= at_entry * 1.001f), near, verdict(near == 0),
        double(n) / rate, db(difference_db(sound, first + window, at + window, n)).c_str());
  }
  std::printf("(the tune's 99.9th percentile step, for scale: %.4f)\n", usual);

  report_samples(b);

  const std::vector<double> edges = {150, 600, 2500, 6000};
  std::printf(
      "\nsections over the render (level: integrated loudness of the passage; bands: share of its "
      "energy, dB; closest: the earlier passage it is nearest, and how far, dB)\n");
  std::printf("  %6s %5s %3s %7s %6s %6s %6s %6s %6s %6s %11s\n", "start", "order", "pat", "LUFS", "<150",
              "-600", "-2.5k", "-6k", ">6k", "clicks", "closest");
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const std::size_t a = frame(segments[k].start), n = frame(segments[k].length);
    if (a + n > frames || n < frame(1.0))
      continue;
    const auto shares = band_shares_db(sound, rate, a, n, edges);
    const auto count =
        std::count_if(clicks.begin(), clicks.end(), [&](std::size_t c) { return c >= a && c < a + n; });
    std::string near = "-";
    if (closest[k].first >= 0)
      near = std::to_string(segments[std::size_t(closest[k].first)].order) + ": " + db(closest[k].second);
    std::printf("  %6.1f %5d %3d %7s %6s %6s %6s %6s %6s %6td %11s\n", segments[k].start, segments[k].order,
                segments[k].pattern, db(integrated_loudness(sound, rate, a, n)).c_str(),
                db(shares[0]).c_str(), db(shares[1]).c_str(), db(shares[2]).c_str(), db(shares[3]).c_str(),
                db(shares[4]).c_str(), count, near.c_str());
  }
  return 0;
}
