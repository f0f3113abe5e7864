// A small PNG writer: no filtering (icons are tiny), zlib for the compression and the chunk checksums.
#include "assets/common/png.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace brixel::assets {
namespace {

void put_u32_be(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  put_u32_be(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data, not the length.
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  put_u32_be(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> encode_png(const RgbaImage& image) {
  // Icons are small; the cap keeps every size far inside zlib's 32-bit lengths.
  if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096) {
    throw std::invalid_argument("picture size out of range");
  }
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  if (image.rgba.size() != width * height * 4) {
    throw std::invalid_argument("pixel buffer does not match the picture size");
  }

  // Each row starts with its filter type; 0 leaves the bytes as they are.
  std::vector<std::uint8_t> rows;
  rows.reserve(height * (width * 4 + 1));
  for (std::size_t y = 0; y < height; ++y) {
    rows.push_back(0);
    const auto first = image.rgba.begin() + static_cast<std::ptrdiff_t>(y * width * 4);
    rows.insert(rows.end(), first, first + static_cast<std::ptrdiff_t>(width * 4));
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  packed.resize(packed_size);

  std::vector<std::uint8_t> header;
  put_u32_be(header, static_cast<std::uint32_t>(width));
  put_u32_be(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(),
                {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, no filter set, not interlaced

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  put_chunk(out, "IHDR", header);
  put_chunk(out, "IDAT", packed);
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace brixel::assets
