// Frame-sized pixel blocks mapped on 2 MiB boundaries and marked for huge pages; small blocks from the heap.
#include "platform/gdi/pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace brixel::gdi {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif
// Under AddressSanitizer every block comes from the checked heap, so overruns are still caught.
constexpr bool map_large_blocks = !sanitized;

constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t small_page = 4096;

std::size_t mapped_size(std::size_t bytes) {
  return (bytes + small_page - 1) / small_page * small_page;
}

}  // namespace

void* allocate_pixel_block(std::size_t bytes) {
  if (bytes < large_pixel_block || !map_large_blocks) {
    return ::operator new(bytes);
  }
  const std::size_t size = mapped_size(bytes);
  if (size > SIZE_MAX - huge_page) {
    throw std::bad_alloc();
  }
  // Map a huge page more than needed, then give back what lies before the first 2 MiB boundary and after
  // the block, so the block starts on a boundary the kernel can back with huge pages.
  void* mapped = mmap(nullptr, size + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    throw std::bad_alloc();
  }
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + huge_page - 1) / huge_page * huge_page;
  if (aligned > start) {
    munmap(mapped, aligned - start);
  }
  const std::uintptr_t end = start + size + huge_page;
  if (end > aligned + size) {
    munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  }
  // Only advice: without huge pages the block works the same, page by page.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void free_pixel_block(void* block, std::size_t bytes) {
  if (block == nullptr) {
    return;
  }
  if (bytes < large_pixel_block || !map_large_blocks) {
    ::operator delete(block);
    return;
  }
  munmap(block, mapped_size(bytes));
}

}  // namespace brixel::gdi
