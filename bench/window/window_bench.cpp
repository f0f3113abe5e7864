// A whole-window present (865 x 665: menu bar, client area, one update to the X server) beside memcpy of the
// same bytes timed in the same run, at each display scale (the window 1 to 4 times as large, every pixel a
// block). Needs a display: run it through window_bench.sh, which starts Xvfb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/thread_clock.h"
#include "platform/sdl/display_scale.h"
#include "platform/sdl/video.h"
#include "platform/user/present.h"
#include "platform/user/window.h"
#include "platform/winapi.h"

namespace {

constexpr int kWidth = 865;
constexpr int kHeight = 665;

double now_ns() {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Wall time per memcpy of the window's bytes: the least any present must cost.
double memcpy_ns(std::int64_t rounds) {
  static std::vector<char> from(std::size_t(kWidth) * kHeight * 4, 1);
  static std::vector<char> to(from.size());
  const double start = now_ns();
  for (std::int64_t i = 0; i < rounds; ++i) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  return (now_ns() - start) / double(rounds);
}

LRESULT CALLBACK quiet_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Present cost per scale, for the comparison printed at the end.
std::map<int, double>& present_us_by_scale() {
  static std::map<int, double> figures;
  return figures;
}

// Wall time, not thread time: most of a present is the X server's work, which the caller waits for. The
// argument is the display scale; the screen must be large enough for the window at 4.
void BM_PresentWholeWindow(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  setenv("BRIXEL_SCALE", std::to_string(scale).c_str(), 1);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = quiet_procedure;
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "PresentBench";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "PresentBench", "present bench", WS_SYSMENU, 0, 0, 873, 696, nullptr,
                                nullptr, nullptr, nullptr);
  if (window == nullptr) {
    char reason[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                   reason, sizeof reason, nullptr);
    state.SkipWithError(reason);
    return;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageA(&m);
  }
  brixel::user::Window* w = brixel::user::find_window(window);
  if (brixel::sdl::window_scale(w->native) != scale) {
    DestroyWindow(window);
    state.SkipWithError("the screen is too small for the window at this scale");
    return;
  }
  const double start = now_ns();
  for (auto _ : state) {
    // As after a frame drawn on the window's context: the next request for a message presents it.
    w->client.dirty = true;
    brixel::user::present_windows();
  }
  const double call = (now_ns() - start) / double(state.iterations());
  const double floor = memcpy_ns(state.iterations());
  present_us_by_scale()[scale] = call / 1000.0;
  state.counters["present_us"] = call / 1000.0;
  state.counters["memcpy_us"] = floor / 1000.0;
  state.counters["x_memcpy"] = call / floor;
  DestroyWindow(window);
}
BENCHMARK(BM_PresentWholeWindow)
    ->ArgName("scale")
    ->DenseRange(1, 4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Our own part of a scaled present, in this thread's processor time: enlarging the composed window into the
// screen's pixels, beside memcpy of the bytes it writes. The rest of a present is the X server's copy.
void BM_EnlargeWindow(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  std::vector<std::uint32_t> from(std::size_t(kWidth) * kHeight, 0x336699);
  std::vector<std::uint32_t> to(from.size() * scale * scale);
  std::vector<std::uint32_t> copy(to.size());
  double enlarge = 0;
  double floor = 0;
  for (auto _ : state) {
    double start = bench::thread_ns();
    brixel::sdl::enlarge_pixels(from.data(), kWidth, kHeight, kWidth, to.data(), kWidth * scale, scale);
    benchmark::ClobberMemory();
    enlarge += bench::thread_ns() - start;
    start = bench::thread_ns();
    std::memcpy(copy.data(), to.data(), to.size() * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
    floor += bench::thread_ns() - start;
  }
  state.counters["enlarge_us"] = enlarge / double(state.iterations()) / 1000.0;
  state.counters["memcpy_out_us"] = floor / double(state.iterations()) / 1000.0;
  state.counters["x_memcpy"] = enlarge / floor;
}
BENCHMARK(BM_EnlargeWindow)->ArgName("scale")->DenseRange(2, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A scaled present moves scale^2 times the pixels of the unscaled one; it should cost no more than that.
  const auto& figures = present_us_by_scale();
  const auto one = figures.find(1);
  if (one != figures.end() && one->second > 0) {
    std::printf("present per display scale (floor: the unscaled present, %.1f us):\n", one->second);
    for (const auto& [scale, us] : figures) {
      std::printf("  scale %d: %8.1f us = %5.2f x the unscaled present (moves %d x the pixels)\n", scale, us,
                  us / one->second, scale * scale);
    }
  }
  return 0;
}
