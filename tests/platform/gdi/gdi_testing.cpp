// Helpers for the drawing tests; also replaces the global operator new to count allocations.
#include "tests/platform/gdi/gdi_testing.h"

#include <cstdlib>
#include <filesystem>
#include <new>

namespace {

// These are thread_local, so allocations on other threads are not counted. `counting_scopes` lets
// counters nest.
thread_local int counting_scopes = 0;
thread_local std::size_t allocations = 0;
thread_local std::size_t largest_allocation = 0;

// Allocations are counted only while some AllocationCounter is alive. A size of 0 becomes 1
// because malloc(0) may return null, which would be mistaken for failure.
void* allocate(std::size_t size) {
  if (counting_scopes > 0) {
    ++allocations;
    largest_allocation = std::max(largest_allocation, size);
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  // The replaced operator new must throw on failure, not return null.
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
// All forms free with std::free because allocate got the memory from std::malloc; the sized forms
// ignore the size.
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace brixel::gdi::testing {

// The default object is kept in `saved_` so the destructor can restore it; fill clears `dirty`
// before any test draws.
MemoryCanvas::MemoryCanvas(int width, int height, std::uint32_t fill_xrgb) {
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateCompatibleBitmap(dc_, width, height);
  saved_ = SelectObject(dc_, bitmap_);
  fill(fill_xrgb);
}

// Restoring `saved_` first releases the bitmap, because DeleteObject refuses a bitmap that is
// still selected.
MemoryCanvas::~MemoryCanvas() {
  SelectObject(dc_, saved_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

// Pixels are stored row by row at `stride`; there is no bounds check, so x and y must lie inside
// the surface.
std::uint32_t MemoryCanvas::at(int x, int y) const {
  const Surface& s = surface();
  return s.pixels[std::size_t(y) * s.stride + x];
}

// Only the first `width` pixels of each row are written. Clearing `dirty` afterwards means tests
// see only their own drawing.
void MemoryCanvas::fill(std::uint32_t xrgb) {
  Surface& s = surface();
  for (int y = 0; y < s.height; ++y) {
    std::fill_n(s.pixels + std::size_t(y) * s.stride, s.width, xrgb);
  }
  s.dirty = false;
}

// Rows are joined without any stride padding. A handle with no surface gives an empty vector.
std::vector<std::uint32_t> pixels_of(HBITMAP bitmap) {
  std::vector<std::uint32_t> result;
  if (const Surface* s = bitmap_surface(bitmap)) {
    for (int y = 0; y < s->height; ++y) {
      const std::uint32_t* row = s->pixels + std::size_t(y) * s->stride;
      result.insert(result.end(), row, row + s->width);
    }
  }
  return result;
}

// Each new counter zeroes the totals, so opening a nested counter also resets what the outer one
// has seen.
AllocationCounter::AllocationCounter() {
  ++counting_scopes;
  allocations = 0;
  largest_allocation = 0;
}
AllocationCounter::~AllocationCounter() {
  --counting_scopes;
}
std::size_t AllocationCounter::count() const {
  return allocations;
}
std::size_t AllocationCounter::largest() const {
  return largest_allocation;
}

// The shared images sit beside the clone, not in it: a lone clone has none, and the tests that read them skip
// (GTEST_SKIP with testdata_absence()) instead of failing.
std::string testdata_dir() {
  const char* dir = std::getenv("BRIXEL_TESTDATA_DIR");
  // The result is empty unless the variable is set and the folder holds a bmpsuite subfolder.
  return dir != nullptr && std::filesystem::is_directory(std::string(dir) + "/bmpsuite") ? dir : "";
}

// The message tells an unset variable apart from a set one whose bmpsuite folder is missing.
std::string testdata_absence() {
  const char* dir = std::getenv("BRIXEL_TESTDATA_DIR");
  if (dir == nullptr || dir[0] == '\0') {
    return "BRIXEL_TESTDATA_DIR is not set: the shared BMP test images are not found";
  }
  return std::string("the shared BMP test images are absent: no folder ") + dir +
         "/bmpsuite (they live in ../shared/testdata beside the clone)";
}

}  // namespace brixel::gdi::testing
