// Size limits on every bitmap we make, so a bad file or a wild size fails cleanly instead of exhausting
// memory.
#pragma once

#include <cstdint>

namespace brixel::gdi {

constexpr int max_bitmap_side = 16384;
constexpr std::uint64_t max_bitmap_bytes = 256ull * 1024 * 1024;  // of 32-bit pixels
// Pictures read from files are held to less: no tile, button or icon comes near it, and a small file must
// not become a giant bitmap.
constexpr std::uint64_t max_picture_bytes = 64ull * 1024 * 1024;

// True when width x height pixels are within both limits (negative sizes are not).
constexpr bool bitmap_size_allowed(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= max_bitmap_side && height <= max_bitmap_side &&
         std::uint64_t(width) * std::uint64_t(height) * 4 <= max_bitmap_bytes;
}

// The same for a picture read from a file.
constexpr bool picture_size_allowed(std::int64_t width, std::int64_t height) {
  return bitmap_size_allowed(width, height) &&
         std::uint64_t(width) * std::uint64_t(height) * 4 <= max_picture_bytes;
}

}  // namespace brixel::gdi
