// Bitmaps: CreateCompatibleBitmap and LoadImageA.
#include "platform/winapi_gdi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/regular_file.h"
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

// The code GetLastError gives when a picture file cannot be opened, as Windows reports the same causes: a
// missing file, a missing folder on its way (an empty name too), something that is no file at all.
DWORD open_error_code(const char* path, int error) {
  switch (error) {
    case ENOENT: {
      const std::filesystem::path name(path);
      std::error_code ignored;
      const bool folder_there = !name.empty() && (!name.has_parent_path() ||
                                                  std::filesystem::is_directory(name.parent_path(), ignored));
      return folder_there ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EACCES:
    case EPERM:
    case EINVAL:  // a folder, FIFO, device or socket: not a file to read
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    default:
      return ERROR_OPEN_FAILED;
  }
}

// Reads a picture file part by part: the headers first, and then only the palette and the pixel data they
// name, so a file that is not a bitmap costs a few bytes and one far longer than its headers say is not read
// whole. False with the reason on failure; `decoding` tells a file that could not be read from one that is
// not a bitmap we decode.
bool load_bmp_file(const char* path, BmpImage& image, std::string& reason, bool& decoding) {
  decoding = false;
  brixel::kernel::RegularFile file;
  int error = 0;
  if (!file.open(path, reason, &error)) {
    brixel::kernel::set_last_error(open_error_code(path, error),
                                   std::string("cannot open \"") + path + "\": " + reason);
    return false;
  }
  std::vector<std::uint8_t> head(std::min<std::uint64_t>(file.size(), bmp_header_bytes));
  if (!file.read(0, head.data(), head.size(), reason)) {
    return false;
  }
  BmpLayout layout;
  std::string_view failure;
  decoding = true;
  if (!read_bmp_layout(head, file.size(), layout, &failure)) {
    reason = failure;
    return false;
  }
  decoding = false;
  std::vector<std::uint8_t> pixel_data;
  try {
    head.resize(layout.head_bytes);
    pixel_data.resize(std::size_t(layout.pixel_bytes));
  } catch (const std::bad_alloc&) {
    reason = "out of memory";
    return false;
  }
  if (!file.read(0, head.data(), head.size(), reason) ||
      !file.read(layout.pixels_at, pixel_data.data(), pixel_data.size(), reason)) {
    return false;
  }
  decoding = true;
  if (!decode_bmp_parts(head, pixel_data, file.size(), image, &failure)) {
    reason = failure;
    return false;
  }
  return true;
}

}  // namespace

// LoadImageA: bitmaps from files only, at the size stored in the file, decoded by our own BMP reader into a
// 32-bit XRGB bitmap. NULL for an instance (no resources), another image type, a requested size, a missing
// LR_LOADFROMFILE, or a file that cannot be read or decoded; a failure with a file name is explained in one
// line on standard error; a file that cannot be opened also leaves GetLastError's code (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ...), while a file that is not a bitmap we read leaves it alone,
// as Windows does. Colour-mapping and DIB-section flags are ignored. Only regular files are opened (a
// directory, FIFO, device or socket is refused at once), and a picture of more than 64 MiB of pixels is
// refused.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (instance != nullptr || name == nullptr || type != IMAGE_BITMAP || width != 0 || height != 0 ||
      (flags & LR_LOADFROMFILE) == 0) {
    return nullptr;
  }
  BmpImage image;
  std::string reason;
  bool decoding = false;
  if (!load_bmp_file(name, image, reason, decoding)) {
    BRIXEL_TRACE(kFile, "LoadImageA \"%s\": cannot %s: %s", name, decoding ? "decode" : "open",
                 reason.c_str());
    std::fprintf(stderr, "LoadImageA: cannot %s \"%s\"%s: %s\n", decoding ? "read" : "open", name,
                 decoding ? " as a bitmap" : "", reason.c_str());
    return nullptr;
  }
  BRIXEL_TRACE(kFile, "LoadImageA \"%s\": %d x %d picture read", name, image.width, image.height);
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->storage = std::move(image.pixels);
  bitmap->surface.pixels = bitmap->storage.data();
  bitmap->surface.width = bitmap->surface.stride = image.width;
  bitmap->surface.height = image.height;
  return add_bitmap(std::move(bitmap));
}
