// Helpers for the drawing tests: memory bitmaps to draw into, pixel reads, and an allocation counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/winapi.h"

namespace brixel::gdi::testing {

// A memory context with its own bitmap selected, released in the right order at the end.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, std::uint32_t fill_xrgb = 0);
  ~MemoryCanvas();
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  Surface& surface() const { return *bitmap_surface(bitmap_); }
  std::uint32_t at(int x, int y) const;
  void fill(std::uint32_t xrgb);

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ saved_ = nullptr;
};

// Every pixel of a bitmap, row by row; empty for a dead handle.
std::vector<std::uint32_t> pixels_of(HBITMAP bitmap);

// Counts operator new calls made on this thread while a scope is alive, and the largest size asked for.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  std::size_t count() const;
  std::size_t largest() const;
};

// The folder of the shared test images (BRIXEL_TESTDATA_DIR, which the build points at ../shared/testdata),
// or empty when it is not named or holds no BMP suite, as in a lone clone.
std::string testdata_dir();
// Why testdata_dir() is empty, naming what is absent; a sentence for GTEST_SKIP.
std::string testdata_absence();

}  // namespace brixel::gdi::testing
