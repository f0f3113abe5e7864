// PPM and 24-bit BMP readers, just enough for the end-to-end tests.
#include "Image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {

// Walks rows from y and columns from x, stopping at the image's edges. A part reaching past an
// edge comes out smaller: with width 100, x 90 and w 20, the result is 10 wide.
Image Image::crop(int x, int y, int w, int h) const {
  Image part;
  for (int row = y; row < y + h && row < height; ++row) {
    for (int column = x; column < x + w && column < width; ++column) {
      part.pixels.push_back(at(column, row));
    }
  }
  part.width = std::min(w, width - x);
  part.height = std::min(h, height - y);
  return part;
}

Image parsePpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  // Consumes the single whitespace byte after maxval, so tellg points at the first pixel byte.
  in.get();
  Image image;
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) {
    return image;
  }
  const size_t offset = static_cast<size_t>(in.tellg());
  // The header plus 3 bytes for every pixel must all be present, or the result stays empty.
  if (bytes.size() < offset + static_cast<size_t>(width) * height * 3) {
    return image;
  }
  image.width = width;
  image.height = height;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  for (int i = 0; i < width * height; ++i, p += 3) {
    // P6 stores each pixel as R, G, B bytes, which are packed here into 0xRRGGBB.
    image.pixels.push_back((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
  }
  return image;
}

Image readBmp24(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Image image;
  // Reads a little-endian 32-bit field, as BMP headers store them.
  auto u32 = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
  };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
    return image;
  }
  // Standard BMP header offsets: 10 holds the pixel data offset, 18 the width, 22 the height and
  // 28 the bits per pixel.
  const size_t dataOffset = u32(10);
  const int width = static_cast<int>(u32(18));
  const int height = static_cast<int>(u32(22));
  const int bits = static_cast<unsigned char>(bytes[28]);
  // Each row is padded to a multiple of 4 bytes. For example, width 10 gives 30 bytes, rounded up
  // to 32.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  if (bits != 24 || width <= 0 || height <= 0 || bytes.size() < dataOffset + rowBytes * height) {
    return image;
  }
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* p =
        reinterpret_cast<const unsigned char*>(bytes.data() + dataOffset + rowBytes * (height - 1 - y));
    for (int x = 0; x < width; ++x, p += 3) {
      image.pixels[static_cast<size_t>(y) * width + x] =
          (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
  }
  return image;
}

}  // namespace e2e
