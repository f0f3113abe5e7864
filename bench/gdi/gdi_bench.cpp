// Benchmarks of the drawing calls a frame makes, each beside memcpy of the same bytes timed in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/thread_clock.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/winapi.h"

namespace {

using bench::thread_ns;

constexpr int client_width = 865;
constexpr int client_height = 645;

// Thread time per memcpy of `bytes` between two buffers that stay allocated for the whole run.
double memcpy_ns(std::size_t bytes, std::int64_t rounds) {
  static std::vector<char> from(std::size_t(client_width) * client_height * 4, 1);
  static std::vector<char> to(from.size());
  const double start = thread_ns();
  for (std::int64_t i = 0; i < rounds; ++i) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  return (thread_ns() - start) / double(rounds);
}

// Times body for the benchmark's iterations, then memcpy of `bytes` as often, and reports both and the ratio.
template <typename Body>
void against_memcpy(benchmark::State& state, std::size_t bytes, Body body) {
  const double start = thread_ns();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const double call = (thread_ns() - start) / double(state.iterations());
  const double floor = memcpy_ns(bytes, state.iterations());
  state.counters["call_ns"] = call;
  state.counters["memcpy_ns"] = floor;
  state.counters["x_memcpy"] = call / floor;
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

// A 48 x 48 tile copied with the client-sized extent, as the scene draws every board cell.
void BM_BitBltTile48(benchmark::State& state) {
  Frame frame;
  HBITMAP tile = CreateCompatibleBitmap(frame.back_dc, 48, 48);
  const HGDIOBJ saved = SelectObject(frame.picture_dc, tile);
  against_memcpy(state, 48 * 48 * 4, [&] {
    BitBlt(frame.back_dc, 432, 288, client_width, client_height, frame.picture_dc, 0, 0, SRCCOPY);
  });
  SelectObject(frame.picture_dc, saved);
  DeleteObject(tile);
}
BENCHMARK(BM_BitBltTile48);

// The present: the whole back buffer onto the window's surface.
void BM_BitBltClient(benchmark::State& state) {
  Frame frame;
  std::vector<std::uint32_t> window_pixels(std::size_t(client_width) * client_height);
  brixel::gdi::Surface window{window_pixels.data(), client_width, client_height, client_width, false};
  HDC window_dc = brixel::gdi::create_surface_dc(&window);
  against_memcpy(state, std::size_t(client_width) * client_height * 4,
                 [&] { BitBlt(window_dc, 0, 0, client_width, client_height, frame.back_dc, 0, 0, SRCCOPY); });
  brixel::gdi::delete_surface_dc(window_dc);
}
BENCHMARK(BM_BitBltClient);

// The clear after each present.
void BM_FillRectClient(benchmark::State& state) {
  Frame frame;
  const RECT client{0, 0, client_width, client_height};
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  against_memcpy(state, std::size_t(client_width) * client_height * 4,
                 [&] { FillRect(frame.back_dc, &client, white); });
}
BENCHMARK(BM_FillRectClient);

// The score line, against copying the bytes of its text cell.
void BM_TextOutScore(benchmark::State& state) {
  Frame frame;
  SetTextColor(frame.back_dc, RGB(0, 0, 255));
  const char* text = "Score: 0000000";
  const std::size_t cell_bytes =
      std::size_t(brixel::gdi::measure_text(text)) * std::size_t(brixel::gdi::system_font_height()) * 4;
  against_memcpy(state, cell_bytes, [&] { TextOutA(frame.back_dc, 230, 606, text, 14); });
}
BENCHMARK(BM_TextOutScore);

}  // namespace

BENCHMARK_MAIN();
