// Encodes a picture as the plainest BMP every Windows-style reader accepts: 24 bits, BI_RGB, bottom-up.
#include "assets/common/image.h"

#include <stdexcept>

namespace brixel::assets {
namespace {

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFF);
  put_u16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> encode_bmp24(const Image& image) {
  // Our pictures are small; the cap keeps every size field far inside 32 bits.
  if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096) {
    throw std::invalid_argument("picture size out of range");
  }
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  if (image.rgb.size() != width * height * 3) {
    throw std::invalid_argument("pixel buffer does not match the picture size");
  }

  const std::size_t stride = (width * 3 + 3) / 4 * 4;  // every row starts on a four-byte boundary
  const std::size_t pixel_bytes = stride * height;
  constexpr std::uint32_t kHeaderBytes = 14 + 40;
  const auto file_bytes = static_cast<std::uint32_t>(kHeaderBytes + pixel_bytes);

  std::vector<std::uint8_t> out;
  out.reserve(file_bytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  put_u32(out, file_bytes);
  put_u32(out, 0);  // two reserved words
  put_u32(out, kHeaderBytes);
  // BITMAPINFOHEADER; a positive height means the rows are stored bottom-up.
  put_u32(out, 40);
  put_u32(out, static_cast<std::uint32_t>(image.width));
  put_u32(out, static_cast<std::uint32_t>(image.height));
  put_u16(out, 1);   // planes
  put_u16(out, 24);  // bits per pixel
  put_u32(out, 0);   // BI_RGB
  put_u32(out, static_cast<std::uint32_t>(pixel_bytes));
  put_u32(out, 2835);  // 72 dpi, in pixels per metre
  put_u32(out, 2835);
  put_u32(out, 0);  // no palette
  put_u32(out, 0);

  for (std::size_t row = height; row-- > 0;) {
    const std::uint8_t* src = image.rgb.data() + row * width * 3;
    for (std::size_t x = 0; x < width; ++x) {
      out.push_back(src[x * 3 + 2]);
      out.push_back(src[x * 3 + 1]);
      out.push_back(src[x * 3 + 0]);
    }
    out.resize(out.size() + (stride - width * 3), 0);
  }
  return out;
}

}  // namespace brixel::assets
