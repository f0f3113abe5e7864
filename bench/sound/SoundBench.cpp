// CPU cost of the background music: a minute of music.mod rendered through the audio output's mixing path.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/modplayer.h"
#include "platform/sound/song.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr std::size_t kFrames = static_cast<std::size_t>(kRate) * kSeconds;
// What SDL asks of the render callback each time at the layer's buffer size.
constexpr std::size_t kBlockFrames = 1024;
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
