// Memory for frame-sized pixel blocks: offered to the kernel as huge pages, so a new window or back buffer
// costs a handful of page faults instead of one per 4 KiB (several milliseconds for a 865 x 645 frame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brixel::gdi {

// Blocks of at least this many bytes are mapped on their own; smaller ones come from the ordinary heap.
inline constexpr std::size_t large_pixel_block = std::size_t{1} << 20;

void* allocate_pixel_block(std::size_t bytes);  // throws std::bad_alloc
void free_pixel_block(void* block, std::size_t bytes);

template <typename T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(allocate_pixel_block(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) { free_pixel_block(block, count * sizeof(T)); }
  template <typename U>
  bool operator==(const PixelAllocator<U>&) const {
    return true;
  }
};

using PixelStorage = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

}  // namespace brixel::gdi
