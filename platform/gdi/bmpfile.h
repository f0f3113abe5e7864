// Decoding Windows BMP files into XRGB pixels: a pure function over a byte buffer, so it can be fuzzed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace brixel::gdi {

struct BmpImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, width x height, top row first
};

// Decodes a whole BMP file held in memory. Accepts core (OS/2 1.x) and info headers up to v5; 1, 2, 4, 8, 16,
// 24 and 32 bits per pixel; uncompressed, bit fields, RLE4 and RLE8; bottom-up and top-down. Everything is
// checked against the buffer and the size limits before the pixels are allocated. On failure returns false,
// leaves the image empty and points `reason` (if given) at a short static explanation.
bool decode_bmp(std::span<const std::uint8_t> file, BmpImage& image, std::string_view* reason = nullptr);

}  // namespace brixel::gdi
