// Benchmarks of the drawing calls a frame makes, each beside the plainest code doing the same work on the
// same bytes, timed in the same run: BitBlt beside row-by-row memcpy of the same rows, FillRect and
// TextOutA's opaque box beside std::fill of the same pixels. Every time printed is this thread's processor
// time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/run_benchmarks.h"
#include "bench/thread_clock.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/winapi.h"

namespace {

using bench::thread_ns;

constexpr int client_width = 865;
constexpr int client_height = 645;

// Times body for the benchmark's iterations, then floor as often, and reports both (thread time) and the
// ratio.
template <typename Body, typename Floor>
void against_floor(benchmark::State& state, Body body, Floor floor) {
  double start = thread_ns();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const double call = (thread_ns() - start) / double(state.iterations());
  start = thread_ns();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    floor();
    benchmark::ClobberMemory();
  }
  const double least = (thread_ns() - start) / double(state.iterations());
  state.counters["thread_ns"] = call;
  state.counters["floor_thread_ns"] = least;
  state.counters["x_floor"] = call / least;
}

// Copies `rows` rows of `width` pixels between two pixel blocks of the given strides, one memcpy per row.
void copy_rows(const std::uint32_t* from, int from_stride, std::uint32_t* to, int to_stride, int width,
               int rows) {
  for (int row = 0; row < rows; ++row) {
    benchmark::DoNotOptimize(from);
    std::memcpy(to + std::size_t(row) * std::size_t(to_stride),
                from + std::size_t(row) * std::size_t(from_stride), std::size_t(width) * 4);
  }
}

// The back buffer and a second memory context for pictures, as the game holds them.
struct Frame {
  HDC back_dc = CreateCompatibleDC(nullptr);
  HDC picture_dc = CreateCompatibleDC(nullptr);
  HBITMAP back = CreateCompatibleBitmap(back_dc, client_width, client_height);
  HGDIOBJ saved = SelectObject(back_dc, back);

  ~Frame() {
    SelectObject(back_dc, saved);
    DeleteObject(back);
    DeleteDC(picture_dc);
    DeleteDC(back_dc);
  }
};

// A 48 x 48 tile copied with the client-sized extent, as the scene draws every board cell; the floor copies
// the tile's 48 rows into the same place of a client-sized block.
void BM_BitBltTile48(benchmark::State& state) {
  Frame frame;
  HBITMAP tile = CreateCompatibleBitmap(frame.back_dc, 48, 48);
  const HGDIOBJ saved = SelectObject(frame.picture_dc, tile);
  std::vector<std::uint32_t> from(48 * 48, 1);
  std::vector<std::uint32_t> to(std::size_t(client_width) * client_height);
  against_floor(
      state,
      [&] { BitBlt(frame.back_dc, 432, 288, client_width, client_height, frame.picture_dc, 0, 0, SRCCOPY); },
      [&] { copy_rows(from.data(), 48, to.data() + 288 * client_width + 432, client_width, 48, 48); });
  SelectObject(frame.picture_dc, saved);
  DeleteObject(tile);
}
BENCHMARK(BM_BitBltTile48);

// The present's copy: the whole back buffer onto the window's surface; the floor copies the same 645 rows.
void BM_BitBltClient(benchmark::State& state) {
  Frame frame;
  std::vector<std::uint32_t> window_pixels(std::size_t(client_width) * client_height);
  brixel::gdi::Surface window{window_pixels.data(), client_width, client_height, client_width, false};
  HDC window_dc = brixel::gdi::create_surface_dc(&window);
  std::vector<std::uint32_t> from(window_pixels.size(), 1);
  std::vector<std::uint32_t> to(window_pixels.size());
  against_floor(
      state, [&] { BitBlt(window_dc, 0, 0, client_width, client_height, frame.back_dc, 0, 0, SRCCOPY); },
      [&] { copy_rows(from.data(), client_width, to.data(), client_width, client_width, client_height); });
  brixel::gdi::delete_surface_dc(window_dc);
}
BENCHMARK(BM_BitBltClient);

// The clear after each present; the floor fills the same pixels with white.
void BM_FillRectClient(benchmark::State& state) {
  Frame frame;
  const RECT client{0, 0, client_width, client_height};
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  std::vector<std::uint32_t> pixels(std::size_t(client_width) * client_height);
  against_floor(
      state, [&] { FillRect(frame.back_dc, &client, white); },
      [&] {
        benchmark::DoNotOptimize(pixels.data());
        std::fill(pixels.begin(), pixels.end(), 0xFFFFFFu);
      });
}
BENCHMARK(BM_FillRectClient);

// The score line; the floor fills its opaque box (the text cell) row by row, as the call does first.
void BM_TextOutScore(benchmark::State& state) {
  Frame frame;
  SetTextColor(frame.back_dc, RGB(0, 0, 255));
  const char* text = "Score: 0000000";
  const int cell_width = brixel::gdi::measure_text(text);
  const int cell_height = brixel::gdi::system_font_height();
  std::vector<std::uint32_t> pixels(std::size_t(client_width) * client_height);
  against_floor(
      state, [&] { TextOutA(frame.back_dc, 230, 606, text, 14); },
      [&] {
        for (int row = 0; row < cell_height; ++row) {
          std::uint32_t* line = pixels.data() + std::size_t(606 + row) * client_width + 230;
          benchmark::DoNotOptimize(line);
          std::fill(line, line + cell_width, 0xFFFFFFu);
        }
      });
}
BENCHMARK(BM_TextOutScore);

}  // namespace

int main(int argc, char** argv) {
  // Without a font the text benchmark would time a call that draws nothing.
  if (brixel::gdi::measure_text("Score: 0000000") <= 0) {
    std::fprintf(stderr, "gdi_bench: no system font was loaded; the text figure would measure nothing\n");
    return 1;
  }
  return bench::run_benchmarks(argc, argv);
}
