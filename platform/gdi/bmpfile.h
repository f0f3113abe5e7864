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

// Where a file's parts lie, as its headers say: enough to read only what decoding needs.
struct BmpLayout {
  std::size_t head_bytes = 0;     // headers, colour masks and palette, from the start of the file
  std::uint64_t pixels_at = 0;    // where the pixel data starts
  std::uint64_t pixel_bytes = 0;  // how many bytes of pixel data decoding reads
};

// The most leading bytes read_bmp_layout looks at: file header, the largest info header and colour masks.
constexpr std::size_t bmp_header_bytes = 14 + 124 + 16;

// Checks the signature and headers against the whole file's size, from the file's first bytes only (`start`:
// bmp_header_bytes of them, or the whole file when it is shorter). False with a reason when the file cannot
// be a picture we decode.
bool read_bmp_layout(std::span<const std::uint8_t> start, std::uint64_t file_size, BmpLayout& layout,
                     std::string_view* reason = nullptr);

// Decodes from the parts read_bmp_layout named: `head` holds the file's first head_bytes bytes, `pixel_data`
// the pixel_bytes bytes from pixels_at; `file_size` is the whole file's. Same results as decode_bmp.
bool decode_bmp_parts(std::span<const std::uint8_t> head, std::span<const std::uint8_t> pixel_data,
                      std::uint64_t file_size, BmpImage& image, std::string_view* reason = nullptr);

// Decodes a whole BMP file held in memory. Accepts core (OS/2 1.x) and info headers up to v5; 1, 2, 4, 8, 16,
// 24 and 32 bits per pixel; uncompressed, bit fields, RLE4 and RLE8; bottom-up and top-down. Everything is
// checked against the buffer and the size limits before the pixels are allocated. On failure returns false,
// leaves the image empty and points `reason` (if given) at a short static explanation.
bool decode_bmp(std::span<const std::uint8_t> file, BmpImage& image, std::string_view* reason = nullptr);

}  // namespace brixel::gdi
