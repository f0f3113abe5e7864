// Pixels read back from the screen or from a picture file, for comparing what the player sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, top row first

  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool empty() const { return pixels.empty(); }
  // The part at (x, y) of the given size; cut at the edges.
  Image crop(int x, int y, int w, int h) const;
  bool operator==(const Image& other) const = default;
};

// A binary PPM (P6, maxval 255), as ImageMagick writes with "ppm:-"; empty on anything else.
Image parsePpm(const std::string& bytes);
// An uncompressed 24-bit bottom-up BMP, as the game's pictures are generated; empty on anything else.
Image readBmp24(const std::string& path);

}  // namespace e2e
