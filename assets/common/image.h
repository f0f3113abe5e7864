// An 8-bit RGB picture in memory and its encoding as an uncompressed 24-bit Windows BMP file.
#pragma once

#include <cstdint>
#include <vector>

namespace brixel::assets {

// Rows run top to bottom, three bytes (red, green, blue) per pixel, no padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// The whole file: BITMAPFILEHEADER, BITMAPINFOHEADER, then bottom-up BGR rows padded to four bytes.
// Throws std::invalid_argument for an empty image or one whose pixel buffer does not match its size.
std::vector<std::uint8_t> encode_bmp24(const Image& image);

}  // namespace brixel::assets
