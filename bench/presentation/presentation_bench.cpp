// A whole frame of a full board (216 tile copies, the controls, the present, the clear and the text), beside
// the floor of one memcpy of a client-sized 32-bit frame timed in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/thread_clock.h"
#include "model/Board.h"
#include "model/GameState.h"
#include "platform/winapi.h"
#include "presentation/BackBuffer.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"

namespace {

constexpr int ClientWidth = 865;
constexpr int ClientHeight = 645;

HBITMAP SolidPicture(int width, int height, COLORREF colour) {
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP picture = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ saved = SelectObject(dc, picture);
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, saved);
  DeleteDC(dc);
  return picture;
}

LRESULT CALLBACK QuietWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The game's window and pictures on SDL's dummy driver, with a dealt level-4 board (every cell a tile).
HWND SetUpGame() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = QuietWindowProc;
  windowClass.lpszClassName = "FrameBench";
  RegisterClassA(&windowClass);
  HWND window =
      CreateWindowExA(0, "FrameBench", "Brixel", WS_SYSMENU, 0, 0, 873, 696, NULL, NULL, NULL, NULL);
  InitBackBuffer(GameBackBuffer, window);
  WindowDC = GetDC(window);
  SetTextColor(WindowDC, RGB(0, 0, 255));
  for (int k = 0; k < 6; ++k) {
    TilePictures[k] = SolidPicture(48, 48, RGB(40 * k, 255 - 40 * k, 128));
  }
  SoundOnPicture = SolidPicture(48, 48, RGB(0, 200, 200));
  SoundOffPicture = SolidPicture(48, 48, RGB(50, 50, 50));
  NewGameButtonPicture = SolidPicture(78, 38, RGB(0, 160, 0));
  SpeedGameButtonPicture = SolidPicture(90, 38, RGB(200, 120, 0));
  SetLevel(4);
  DealBoard(4, BoardRows, BoardColumns);
  return window;
}

void BM_DrawSceneFullBoard(benchmark::State& state) {
  static HWND window = SetUpGame();
  benchmark::DoNotOptimize(window);
  static std::vector<char> from(std::size_t(ClientWidth) * ClientHeight * 4, 1);
  static std::vector<char> to(from.size());

  double start = bench::thread_ns();
  for (auto _ : state) {
    DrawScene();
  }
  const double frame = (bench::thread_ns() - start) / double(state.iterations());

  start = bench::thread_ns();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  const double floor = (bench::thread_ns() - start) / double(state.iterations());

  state.counters["frame_ns"] = frame;
  state.counters["memcpy_frame_ns"] = floor;
  state.counters["ratio"] = frame / floor;  // target: under 4
}
BENCHMARK(BM_DrawSceneFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
