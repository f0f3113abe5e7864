// Decoding Windows BMP files: headers, palettes, bit fields, RLE; every size checked before allocating.
#include "platform/gdi/bmpfile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>

#include "platform/gdi/limits.h"

namespace brixel::gdi {
namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t core_header_size = 12;

enum Compression : std::uint32_t {
  rgb = 0,
  rle8 = 1,
  rle4 = 2,
  bitfields = 3,
  jpeg = 4,
  png = 5,
  alpha_bitfields = 6,
};

std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
         (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// One colour channel described by a bit mask, widened or narrowed to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  std::uint32_t eight_bits(std::uint32_t pixel) const {
    if (bits == 0) {
      return 0;
    }
    std::uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8) {
      return value >> (bits - 8);
    }
    // Repeat the bits downwards, so the darkest value maps to 0 and the brightest to 255.
    std::uint32_t result = 0;
    for (int filled = 0; filled < 8; filled += bits) {
      const int offset = 8 - bits - filled;
      result |= offset >= 0 ? value << offset : value >> -offset;
    }
    return result & 0xFF;
  }
};

// A mask must be one unbroken run of bits within the pixel.
bool make_channel(std::uint32_t mask, int bits_per_pixel, Channel& channel) {
  channel.mask = mask;
  if (mask == 0) {
    return true;
  }
  if (bits_per_pixel < 32 && (mask >> bits_per_pixel) != 0) {
    return false;
  }
  channel.shift = std::countr_zero(mask);
  channel.bits = std::popcount(mask);
  return (mask >> channel.shift) == (channel.bits == 32 ? 0xFFFFFFFFu : (1u << channel.bits) - 1);
}

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows, always positive here
  bool top_down = false;
  int bits_per_pixel = 0;
  std::uint32_t compression = rgb;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue
  std::array<Channel, 3> channels{};
  std::uint64_t stride = 0;  // bytes from one uncompressed row to the next
  std::size_t palette_at = 0;
  std::size_t palette_entries = 0;
  std::size_t palette_entry_size = 4;
  std::size_t pixels_at = 0;
  std::size_t head_bytes = 0;     // headers, masks and the palette entries used, from the file's start
  std::uint64_t pixel_bytes = 0;  // what decoding reads from pixels_at on
};

// Reads and checks the headers and the palette's place; returns a reason on failure. `file` holds at least
// the headers and colour masks (all of them, or the whole file when it is shorter); every check of what lies
// where is made against the size of the whole file, `file_size`.
const char* read_header(std::span<const std::uint8_t> file, std::uint64_t file_size, Header& header) {
  if (file_size < file_header_size + 4 || file.size() < file_header_size + 4 || file[0] != 'B' ||
      file[1] != 'M') {
    return "not a BMP file";
  }
  header.pixels_at = read32(file, 10);
  const std::uint32_t info_size = read32(file, file_header_size);
  const bool core = info_size == core_header_size;
  if (!core && info_size != 40 && info_size != 52 && info_size != 56 && info_size != 108 &&
      info_size != 124) {
    return "unsupported header size";
  }
  if (file_size < file_header_size + info_size || file.size() < file_header_size + info_size) {
    return "file ends inside the header";
  }
  const std::size_t info = file_header_size;
  int planes;
  if (core) {
    header.width = read16(file, info + 4);
    header.height = read16(file, info + 6);
    planes = read16(file, info + 8);
    header.bits_per_pixel = read16(file, info + 10);
    header.palette_entry_size = 3;
  } else {
    header.width = static_cast<std::int32_t>(read32(file, info + 4));
    header.height = static_cast<std::int32_t>(read32(file, info + 8));
    planes = read16(file, info + 12);
    header.bits_per_pixel = read16(file, info + 14);
    header.compression = read32(file, info + 16);
  }
  if (planes != 1) {
    return "plane count is not 1";
  }
  if (header.height < 0) {
    header.top_down = true;
    header.height = -header.height;  // 64-bit: even INT32_MIN negates safely
  }
  if (header.width <= 0 || header.height <= 0) {
    return "width or height is not positive";
  }
  if (!picture_size_allowed(header.width, header.height)) {
    return "image is too large";
  }

  const int bpp = header.bits_per_pixel;
  const bool indexed = bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8;
  if (!indexed && bpp != 16 && bpp != 24 && bpp != 32) {
    return "unsupported bits per pixel";
  }
  std::size_t after_header = info + info_size;
  switch (header.compression) {
    case rgb:
      if (bpp == 16) {
        header.masks = {0x7C00, 0x03E0, 0x001F};
      } else if (bpp == 32) {
        header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
      }
      break;
    case rle8:
    case rle4:
      if (bpp != (header.compression == rle8 ? 8 : 4)) {
        return "RLE compression does not match the bits per pixel";
      }
      if (header.top_down) {
        return "RLE images cannot be top-down";
      }
      break;
    case bitfields:
    case alpha_bitfields:
      if (bpp != 16 && bpp != 32) {
        return "bit fields need 16 or 32 bits per pixel";
      }
      if (info_size == 40) {
        // The masks follow the short header (with an alpha mask for the alpha variant, which we ignore).
        const std::size_t mask_bytes = header.compression == alpha_bitfields ? 16 : 12;
        if (file_size < after_header + mask_bytes || file.size() < after_header + mask_bytes) {
          return "file ends inside the colour masks";
        }
        for (std::size_t i = 0; i < 3; ++i) {
          header.masks[i] = read32(file, after_header + 4 * i);
        }
        after_header += mask_bytes;
      } else {
        for (std::size_t i = 0; i < 3; ++i) {
          header.masks[i] = read32(file, info + 40 + 4 * i);
        }
      }
      break;
    case jpeg:
    case png:
      return "embedded JPEG and PNG images are not supported";
    default:
      return "unknown compression";
  }

  header.head_bytes = after_header;
  if (header.pixels_at < after_header || header.pixels_at > file_size) {
    return "pixel data offset is outside the file";
  }
  if (indexed) {
    // The colour table follows the headers. A core header has no count: its table fills the space up to
    // the pixels, at most one entry per possible index.
    const std::size_t possible = std::size_t{1} << bpp;
    header.palette_at = after_header;
    std::uint64_t declared = possible;
    if (core) {
      declared = std::min<std::uint64_t>(possible, (header.pixels_at - after_header) / 3);
    } else if (const std::uint32_t used = read32(file, info + 32); used != 0) {
      declared = used;
    }
    if (after_header + declared * header.palette_entry_size > file_size) {
      return "palette count is out of range";
    }
    header.palette_entries = std::min<std::size_t>(declared, possible);
    header.head_bytes = after_header + header.palette_entries * header.palette_entry_size;
  }

  const std::uint64_t data_bytes = file_size - header.pixels_at;
  const std::uint64_t pixel_count = std::uint64_t(header.width) * std::uint64_t(header.height);
  if (header.compression == rle8 || header.compression == rle4) {
    // RLE can describe a large image in few bytes; allow it at most 256 pixels per byte of data (a run of
    // two bytes paints 255 at most), so a tiny file cannot make us allocate hundreds of megabytes.
    if (pixel_count > 256 * data_bytes) {
      return "RLE data is too short for the image size";
    }
    // Any encoder paints every pixel with at most two bytes of codes and ends each row with two more; what a
    // file holds beyond twice that can only be padding, and is not read.
    header.pixel_bytes = std::min(data_bytes, 4 * (pixel_count + std::uint64_t(header.height) + 1));
    return nullptr;
  }
  const std::uint64_t row_bits = std::uint64_t(header.width) * bpp;
  header.stride = (row_bits + 31) / 32 * 4;
  // The last row may lack its padding; everything else must be there.
  header.pixel_bytes = header.stride * std::uint64_t(header.height - 1) + (row_bits + 7) / 8;
  if (header.pixel_bytes > data_bytes) {
    return "pixel data is cut short";
  }
  if (bpp == 16 || bpp == 32) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (!make_channel(header.masks[i], bpp, header.channels[i])) {
        return "colour mask is not one run of bits";
      }
    }
  }
  return nullptr;
}

// Uncompressed rows: palette indices, 16/32-bit pixels under masks, or 24-bit BGR. The header has been
// checked: every row lies inside `data`, the pixel data.
void decode_rows(std::span<const std::uint8_t> data, const Header& header,
                 const std::array<std::uint32_t, 256>& palette, std::uint32_t* out) {
  const int bpp = header.bits_per_pixel;
  const std::array<Channel, 3>& channels = header.channels;
  const auto width = std::size_t(header.width);
  for (std::int64_t row = 0; row < header.height; ++row) {
    const std::size_t row_at = std::size_t(row) * header.stride;
    const std::uint8_t* in = data.data() + row_at;
    const std::int64_t out_row = header.top_down ? row : header.height - 1 - row;
    std::uint32_t* line = out + std::size_t(out_row) * width;
    switch (bpp) {
      case 1:
      case 2:
      case 4:
      case 8: {
        const int per_byte = 8 / bpp;
        const unsigned index_mask = (1u << bpp) - 1;
        for (std::size_t x = 0; x < width; ++x) {
          const int shift = 8 - bpp * (1 + int(x % per_byte));
          line[x] = palette[(in[x / per_byte] >> shift) & index_mask];
        }
        break;
      }
      case 24:
        for (std::size_t x = 0; x < width; ++x) {
          const std::uint8_t* p = in + 3 * x;
          line[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        }
        break;
      default:
        for (std::size_t x = 0; x < width; ++x) {
          const std::uint32_t pixel = bpp == 16 ? read16(data, row_at + 2 * x) : read32(data, row_at + 4 * x);
          line[x] = (channels[0].eight_bits(pixel) << 16) | (channels[1].eight_bits(pixel) << 8) |
                    channels[2].eight_bits(pixel);
        }
        break;
    }
  }
}

// RLE8 and RLE4. Runs that overshoot a row are cut at its end; pixels the data never reaches (skipped by a
// jump, or left when the data stops early) keep the colour of palette entry 0.
void decode_rle(std::span<const std::uint8_t> data, const Header& header,
                const std::array<std::uint32_t, 256>& palette, std::uint32_t* out) {
  const std::int64_t width = header.width;
  const std::int64_t height = header.height;
  const bool four_bit = header.compression == rle4;
  std::fill(out, out + std::size_t(width * height), palette[0]);
  std::int64_t x = 0;
  std::int64_t y = 0;  // counted from the bottom row
  auto put = [&](unsigned index) {
    if (x < width) {
      out[std::size_t((height - 1 - y) * width + x)] = palette[index];
    }
    ++x;
  };
  std::size_t at = 0;
  while (at + 2 <= data.size() && y < height) {
    const unsigned count = data[at];
    const unsigned value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count && x < width; ++i) {
        put(four_bit ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
      }
    } else if (value == 0) {  // end of row
      x = 0;
      ++y;
    } else if (value == 1) {  // end of image
      break;
    } else if (value == 2) {  // jump right and up
      if (at + 2 > data.size()) {
        break;
      }
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {  // `value` literal pixels, padded to a 16-bit boundary
      const std::size_t bytes = four_bit ? (value + 1) / 2 : value;
      const std::size_t available = std::min(bytes, data.size() - at);
      for (unsigned i = 0; i < value && x < width; ++i) {
        const std::size_t byte = four_bit ? i / 2 : i;
        if (byte >= available) {
          break;
        }
        put(four_bit ? (i % 2 == 0 ? data[at + byte] >> 4 : data[at + byte] & 0xF) : data[at + byte]);
      }
      at += std::min(bytes + (bytes & 1), data.size() - at);
    }
  }
}

}  // namespace

bool read_bmp_layout(std::span<const std::uint8_t> start, std::uint64_t file_size, BmpLayout& layout,
                     std::string_view* reason) {
  Header header;
  if (const char* failure = read_header(start, file_size, header)) {
    if (reason != nullptr) {
      *reason = failure;
    }
    return false;
  }
  layout.head_bytes = header.head_bytes;
  layout.pixels_at = header.pixels_at;
  layout.pixel_bytes = header.pixel_bytes;
  return true;
}

bool decode_bmp_parts(std::span<const std::uint8_t> head, std::span<const std::uint8_t> pixel_data,
                      std::uint64_t file_size, BmpImage& image, std::string_view* reason) {
  image = BmpImage{};
  Header header;
  const char* failure = read_header(head, file_size, header);
  if (failure == nullptr && (head.size() < header.head_bytes || pixel_data.size() < header.pixel_bytes)) {
    failure = "file parts are missing";
  }
  if (failure != nullptr) {
    if (reason != nullptr) {
      *reason = failure;
    }
    return false;
  }
  // Indices past the end of the palette show black.
  std::array<std::uint32_t, 256> palette{};
  for (std::size_t i = 0; i < header.palette_entries; ++i) {
    const std::size_t at = header.palette_at + i * header.palette_entry_size;
    palette[i] = (std::uint32_t{head[at + 2]} << 16) | (std::uint32_t{head[at + 1]} << 8) | head[at];
  }
  try {
    image.pixels.resize(std::size_t(header.width) * std::size_t(header.height));
  } catch (const std::bad_alloc&) {
    if (reason != nullptr) {
      *reason = "out of memory";
    }
    return false;
  }
  const auto data = pixel_data.first(std::size_t(header.pixel_bytes));
  if (header.compression == rle8 || header.compression == rle4) {
    decode_rle(data, header, palette, image.pixels.data());
  } else {
    decode_rows(data, header, palette, image.pixels.data());
  }
  image.width = int(header.width);
  image.height = int(header.height);
  return true;
}

bool decode_bmp(std::span<const std::uint8_t> file, BmpImage& image, std::string_view* reason) {
  BmpLayout layout;
  if (!read_bmp_layout(file, file.size(), layout, reason)) {
    image = BmpImage{};
    return false;
  }
  return decode_bmp_parts(file, file.subspan(std::size_t(layout.pixels_at)), file.size(), image, reason);
}

}  // namespace brixel::gdi
