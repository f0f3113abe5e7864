// CPU cost of the background music (a minute of music.mod rendered through the audio output's mixing path),
// and how quickly and cleanly Sound Off stops it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/run_benchmarks.h"
#include "platform/modplayer.h"
#include "platform/sdl/audio.h"
#include "platform/sound/player.h"
#include "platform/sound/song.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr std::size_t kFrames = static_cast<std::size_t>(kRate) * kSeconds;
// What SDL asks of the render callback each time at the layer's buffer size.
constexpr std::size_t kBlockFrames = brixel::sdl::kDeviceFrames;
constexpr std::size_t kOutputBytes = kFrames * 2 * sizeof(std::int16_t);

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// music.mod from the run folder; null when it cannot be read.
FMUSIC_MODULE* LoadMusic() {
  int error = FMOD_ERR_NONE;
  return brixel::sound::load_song_file(BRIXEL_MUSIC_FILE, &error);
}

// The floor: copying the minute's output bytes once, CPU seconds, timed in this same run.
double CopyFloorSeconds() {
  static const double floor = [] {
    std::vector<unsigned char> from(kOutputBytes, 1);
    std::vector<unsigned char> to(kOutputBytes);
    constexpr int kRounds = 20;
    const double start = ThreadCpuSeconds();
    for (int round = 0; round < kRounds; ++round) {
      benchmark::DoNotOptimize(from.data());
      std::memcpy(to.data(), from.data(), kOutputBytes);
      benchmark::ClobberMemory();
    }
    return (ThreadCpuSeconds() - start) / kRounds;
  }();
  return floor;
}

void BM_MixOneMinute(benchmark::State& state) {
  FMUSIC_MODULE* song = LoadMusic();
  if (song == nullptr) {
    state.SkipWithError("music.mod could not be loaded");
    return;
  }
  std::vector<std::int16_t> block(kBlockFrames * 2);
  double cpu = 0;
  for (auto _ : state) {
    brixel::sound::rewind_song(song);
    const double start = ThreadCpuSeconds();
    for (std::size_t done = 0; done < kFrames; done += kBlockFrames) {
      brixel::sound::mix_into(song, kRate, block.data(), kBlockFrames);
      benchmark::DoNotOptimize(block.data());
    }
    cpu += ThreadCpuSeconds() - start;
  }
  const double perMinute = cpu / static_cast<double>(state.iterations());
  const double perAudioSecond = perMinute / kSeconds;
  const double floor = CopyFloorSeconds();
  state.counters["cpu_s_per_audio_s"] = perAudioSecond;
  state.counters["core_pct"] = perAudioSecond * 100;
  state.counters["floor_copy_ms"] = floor * 1e3;
  state.counters["x_floor"] = perMinute / floor;
  std::printf(
      "music mixing: %.5f s of CPU per second of audio = %.3f%% of one core (target under 1%%); "
      "floor, copying the minute's %zu output bytes: %.3f ms; mixing is %.0f x the floor\n",
      perAudioSecond, perAudioSecond * 100, kOutputBytes, floor * 1e3, perMinute / floor);
  brixel::sound::destroy_song(song);
}
BENCHMARK(BM_MixOneMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

double WallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<std::int16_t> ReadRaw(const std::filesystem::path& file) {
  std::vector<std::int16_t> samples(std::filesystem::file_size(file) / sizeof(std::int16_t));
  if (FILE* in = std::fopen(file.c_str(), "rb")) {
    samples.resize(std::fread(samples.data(), sizeof(std::int16_t), samples.size(), in));
    std::fclose(in);
  }
  return samples;
}

// Waits until SDL's disk output has written `bytes` or more, for at most two seconds.
bool WaitForBytes(const std::filesystem::path& file, std::uintmax_t bytes) {
  for (int i = 0; i < 200; ++i) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) >= bytes && !error) {
      return true;
    }
    timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

void RenderSilence(void* /*context*/, std::int16_t* out, std::size_t frames) {
  std::fill(out, out + frames * 2, std::int16_t{0});
}

// Sound Off: the wall time FSOUND_Close takes with music.mod playing through SDL's disk audio driver (which
// plays at a real device's pace), beside a close that waits for the device to drain, timed in the same run;
// and the sample steps at the stop beside the tune's 99.9th percentile step (a larger one clicks).
void BM_SoundOff(benchmark::State& state) {
  if (!std::filesystem::exists(BRIXEL_MUSIC_FILE)) {
    state.SkipWithError("music.mod has not been built (target assets)");
    return;
  }
  const auto folder =
      std::filesystem::temp_directory_path() / ("brixel-sound-off-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  unsetenv("SDL_DISKAUDIODELAY");
  std::vector<double> closes;
  std::vector<double> drains;
  int silenceStep = 0;  // the largest last step into the silence over the rounds
  int fadeStep = 0;     // the largest step during the fade-outs
  int usualStep = 0;
  int round = 0;
  for (auto _ : state) {
    const auto out = folder / ("off" + std::to_string(round++) + ".raw");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    if (FSOUND_Init(kRate, 32, 2) == 0 || !brixel::sound::output_is_open()) {
      state.SkipWithError("the disk audio output would not open");
      break;
    }
    FMUSIC_MODULE* song = FMUSIC_LoadSong(BRIXEL_MUSIC_FILE);
    FMUSIC_PlaySong(song);
    WaitForBytes(out, 44100 + round * 4096);  // a quarter of a second of music and a little more each round
    const double start = WallSeconds();
    FSOUND_Close();
    closes.push_back(WallSeconds() - start);
    // The same kind of device closed the way that waits for it, once the layer's own has gone.
    brixel::sound::output_is_open();
    setenv("SDL_DISKAUDIOFILE", (folder / "drain.raw").c_str(), 1);
    std::string why;
    const std::uint32_t device =
        brixel::sdl::open_audio_output(kRate, RenderSilence, nullptr, nullptr, "", why);
    WaitForBytes(folder / "drain.raw", 4096 * 4);
    const double drainStart = WallSeconds();
    brixel::sdl::close_audio_output(device);
    drains.push_back(WallSeconds() - drainStart);
    FMUSIC_FreeSong(song);

    // The fade is the last 10 ms before the silence; the tune is everything before it.
    const std::vector<std::int16_t> samples = ReadRaw(out);
    std::size_t end = samples.size();
    while (end > 0 && samples[end - 1] == 0) {
      --end;
    }
    const std::size_t fade = 2 * static_cast<std::size_t>(kRate) / 100;
    if (end < fade + 4096) {
      continue;
    }
    std::vector<int> steps;
    for (std::size_t i = 2; i < end - fade; ++i) {
      steps.push_back(std::abs(samples[i] - samples[i - 2]));
    }
    std::sort(steps.begin(), steps.end());
    usualStep = std::max(usualStep, steps[steps.size() * 999 / 1000]);
    for (std::size_t i = end - fade; i < end + 2 && i < samples.size(); ++i) {
      fadeStep = std::max(fadeStep, std::abs(samples[i] - samples[i - 2]));
    }
    silenceStep = std::max({silenceStep, std::abs(samples[end - 1]), std::abs(samples[end - 2])});
  }
  std::filesystem::remove_all(folder);
  if (closes.empty()) {
    return;
  }
  std::sort(closes.begin(), closes.end());
  std::sort(drains.begin(), drains.end());
  const double close = closes[closes.size() / 2];
  const double drain = drains[drains.size() / 2];
  state.counters["close_ms"] = close * 1e3;
  state.counters["close_max_ms"] = closes.back() * 1e3;
  state.counters["draining_close_ms"] = drain * 1e3;
  state.counters["x_draining"] = close / drain;
  std::printf(
      "sound off: FSOUND_Close %.3f ms median, %.3f ms at most over %zu switch-offs (target under 10 ms); "
      "a close that waits for the device to drain: %.3f ms; ratio %.3f\n"
      "sound off: step into the silence %d, largest step during the fade %d; the tune's 99.9th percentile "
      "step %d (no click when not larger)\n",
      close * 1e3, closes.back() * 1e3, closes.size(), drain * 1e3, close / drain, silenceStep, fadeStep,
      usualStep);
}
BENCHMARK(BM_SoundOff)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // The figure is the game's own music or nothing: another module would mix at another cost.
  FMUSIC_MODULE* music = LoadMusic();
  if (music == nullptr) {
    std::fprintf(stderr, "sound_bench: %s is not built or cannot be read; build the assets first\n",
                 BRIXEL_MUSIC_FILE);
    return 1;
  }
  brixel::sound::destroy_song(music);
  return bench::run_benchmarks(argc, argv);
}
