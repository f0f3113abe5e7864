// Encoding an RGBA picture as a PNG file, as desktop icons are installed.
#pragma once

#include <cstdint>
#include <vector>

namespace brixel::assets {

// Rows run top to bottom, four bytes (red, green, blue, straight alpha) per pixel, no padding.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The whole file: signature, IHDR (8-bit RGBA, not interlaced), one zlib-compressed IDAT, IEND.
// Throws std::invalid_argument for an empty image or one whose pixel buffer does not match its size.
std::vector<std::uint8_t> encode_png(const RgbaImage& image);

}  // namespace brixel::assets
