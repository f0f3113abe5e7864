// Composing a whole frame of a full board (216 tile copies, the controls, the copy to the window's
// framebuffer, the clear and the text; the framebuffer's update to the screen is not part of it, see
// bench/window), beside the floor of the same bytes moved by plain code in the same run: the tiles' rows
// copied, one frame copied, one frame filled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/run_benchmarks.h"
#include "bench/thread_clock.h"
#include "model/Board.h"
#include "model/GameState.h"
#include "platform/gdi/font.h"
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

// Copies a w x h picture's rows to (x, y) of a client-sized block, one memcpy per row.
void CopyRows(const std::uint32_t* from, std::uint32_t* to, int x, int y, int w, int h) {
  for (int row = 0; row < h; ++row) {
    benchmark::DoNotOptimize(from);
    std::memcpy(to + std::size_t(y + row) * ClientWidth + std::size_t(x),
                from + std::size_t(row) * std::size_t(w), std::size_t(w) * 4);
  }
}

void BM_ComposeFrameFullBoard(benchmark::State& state) {
  static HWND window = SetUpGame();
  benchmark::DoNotOptimize(window);
  const std::size_t frameBytes = std::size_t(ClientWidth) * ClientHeight * 4;
  static std::vector<std::uint32_t> back(frameBytes / 4, 1), screen(frameBytes / 4);
  static std::vector<std::uint32_t> tile(48 * 48, 2), button(90 * 38, 3);

  double start = bench::thread_ns();
  for (auto _ : state) {
    DrawScene();
  }
  const double frame = (bench::thread_ns() - start) / double(state.iterations());

  start = bench::thread_ns();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    for (int r = 0; r < 12; ++r) {
      for (int c = 0; c < 18; ++c) {
        CopyRows(tile.data(), back.data(), c * 48, r * 48, 48, 48);
      }
    }
    CopyRows(tile.data(), back.data(), 400, 586, 48, 48);
    CopyRows(button.data(), back.data(), 30, 586, 78, 38);
    CopyRows(button.data(), back.data(), 120, 586, 90, 38);
    benchmark::DoNotOptimize(back.data());
    std::memcpy(screen.data(), back.data(), frameBytes);
    std::fill(back.begin(), back.end(), 0xFFFFFFu);
    benchmark::ClobberMemory();
  }
  const double floor = (bench::thread_ns() - start) / double(state.iterations());

  state.counters["compose_thread_ns"] = frame;
  state.counters["floor_thread_ns"] = floor;
  state.counters["x_floor"] = frame / floor;  // target: under 4
}
BENCHMARK(BM_ComposeFrameFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Without a font the frame would skip its text and look cheaper than the game's.
  if (brixel::gdi::measure_text("Score: ") <= 0) {
    std::fprintf(stderr, "presentation_bench: no system font was loaded; the frame would draw no text\n");
    return 1;
  }
  return bench::run_benchmarks(argc, argv);
}
