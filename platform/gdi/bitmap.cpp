// Bitmaps: CreateCompatibleBitmap and LoadImageA.
#include "platform/winapi_gdi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/trace.h"

using namespace brixel::gdi;

// CreateCompatibleBitmap: a zeroed (black) XRGB bitmap, whatever the context holds. Width or height 0 gives
// an empty bitmap; negative sizes, sides over 16384 or more than 256 MiB of pixels give NULL.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (find_dc(dc) == nullptr) {
    return nullptr;
  }
  auto bitmap = make_bitmap(width, height);
  return bitmap != nullptr ? add_bitmap(std::move(bitmap)) : nullptr;
}

namespace {

// Reads at most `limit` bytes of a file: no valid BMP within our size limits is longer, and whatever a file
// carries after its pixels is of no interest.
bool read_file(const char* path, std::size_t limit, std::vector<std::uint8_t>& bytes, std::string& reason) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    size = std::ftell(file);
  }
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    reason = "not a regular file";
    return false;
  }
  bytes.resize(std::min(std::size_t(size), limit));
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (got != bytes.size()) {
    reason = "read error";
    return false;
  }
  return true;
}

}  // namespace

// LoadImageA: bitmaps from files only, at the size stored in the file, decoded by our own BMP reader into a
// 32-bit XRGB bitmap. NULL for an instance (no resources), another image type, a requested size, a missing
// LR_LOADFROMFILE, or a file that cannot be read or decoded; a failure with a file name is explained in one
// line on standard error. Colour-mapping and DIB-section flags are ignored.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (instance != nullptr || name == nullptr || type != IMAGE_BITMAP || width != 0 || height != 0 ||
      (flags & LR_LOADFROMFILE) == 0) {
    return nullptr;
  }
  // A file header, the largest info header, a full palette and 256 MiB of 32-bit pixels.
  constexpr std::size_t longest_file = 14 + 124 + 16 + 256 * 4 + max_bitmap_bytes;
  std::vector<std::uint8_t> bytes;
  std::string reason;
  BmpImage image;
  std::string_view decode_failure;
  if (!read_file(name, longest_file, bytes, reason)) {
    BRIXEL_TRACE(kFile, "LoadImageA \"%s\": cannot open: %s", name, reason.c_str());
    std::fprintf(stderr, "LoadImageA: cannot open \"%s\": %s\n", name, reason.c_str());
    return nullptr;
  }
  BRIXEL_TRACE(kFile, "LoadImageA \"%s\": read %zu bytes", name, bytes.size());
  if (!decode_bmp(bytes, image, &decode_failure)) {
    std::fprintf(stderr, "LoadImageA: cannot read \"%s\" as a bitmap: %.*s\n", name,
                 int(decode_failure.size()), decode_failure.data());
    return nullptr;
  }
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->storage = std::move(image.pixels);
  bitmap->surface.pixels = bitmap->storage.data();
  bitmap->surface.width = bitmap->surface.stride = image.width;
  bitmap->surface.height = image.height;
  return add_bitmap(std::move(bitmap));
}
