// Observations of LoadImageA with LR_LOADFROMFILE: every file of the BMP test suite, and missing files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/conformance/observe.h"
#include "tests/conformance/readback.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

namespace {

namespace fs = std::filesystem;

// The names of the regular files in a folder, sorted byte by byte so both builds list them alike.
std::vector<std::string> file_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->is_regular_file(error)) {
      names.push_back(entry->path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// With CONFORMANCE_PIXEL_DUMP naming a folder, each picture's pixels also go to "<subfolder>-<name>.txt"
// there, one row of rrggbb per line, to find where two digests part.
void dump_pixels(const std::string& label, const std::vector<COLORREF>& pixels, int width) {
  const char* folder = std::getenv("CONFORMANCE_PIXEL_DUMP");
  if (folder == nullptr || width == 0) {
    return;
  }
  std::string name = label;
  std::replace(name.begin(), name.end(), '/', '-');
  std::FILE* file = std::fopen((fs::path(folder) / (name + ".txt")).string().c_str(), "wb");
  if (file == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::fprintf(file, "%s%c", conformance::colour_text(pixels[i]).c_str(),
                 (i + 1) % width == 0 ? '\n' : ' ');
  }
  std::fclose(file);
}

// Loads one file as the game does and says what came of it: the picture's size and pixel digest, or the
// refusal with the error code left behind.
std::string load_text(const std::string& path, const std::string& label) {
  SetLastError(0);
  const HANDLE image = LoadImageA(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (image == nullptr) {
    return "refused error=" + std::to_string(GetLastError());
  }
  const HDC dc = CreateCompatibleDC(NULL);
  const HGDIOBJ saved = SelectObject(dc, image);
  const conformance::Extent extent = conformance::probe_extent(dc);
  const std::vector<COLORREF> pixels = conformance::read_pixels(dc, extent.width, extent.height);
  dump_pixels(label, pixels, extent.width);
  SelectObject(dc, saved);
  DeleteDC(dc);
  const BOOL deleted = DeleteObject(image);
  char digest[16];
  std::snprintf(digest, sizeof digest, "%08x", static_cast<unsigned>(conformance::fnv1a(pixels)));
  // A picture of one colour says so: a blank picture is a loader's way of failing quietly.
  const bool one_colour = !pixels.empty() && std::all_of(pixels.begin(), pixels.end(),
                                                         [&](COLORREF p) { return p == pixels[0]; });
  return "loaded " + std::to_string(extent.width) + "x" + std::to_string(extent.height) + " fnv1a=" + digest +
         (one_colour ? " all " + conformance::colour_text(pixels[0]) : "") +
         (deleted != 0 ? "" : " (DeleteObject failed)");
}

// The digest of a width x height block of a context at (x, y), read by copying it into a bitmap of its own.
std::string block_digest(HDC screen, HDC dc, int x, int y, int width, int height) {
  const HDC copy = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ saved = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, dc, x, y, SRCCOPY);
  const std::vector<COLORREF> pixels = conformance::read_pixels(copy, width, height);
  SelectObject(copy, saved);
  DeleteObject(bitmap);
  DeleteDC(copy);
  char digest[16];
  std::snprintf(digest, sizeof digest, "%08x", static_cast<unsigned>(conformance::fnv1a(pixels)));
  return digest;
}

// One frame drawn the way the game draws it: a back buffer compatible with the window's context, whitened,
// a picture from a file copied in through a second memory context with the whole client area as the extent
// (once inside, once reaching past the bottom-right corner), the back buffer copied to the window in one
// piece and then whitened again. Blocks are told relative to the corner they lie at, so the client area's
// size, which differs with the frame metrics, does not enter the lines.
void observe_game_frame(const fs::path& picture_file) {
  const HWND window = conformance::open_plain_window();
  const HDC screen = GetDC(window);
  RECT client = {};
  GetClientRect(window, &client);
  const HDC back = CreateCompatibleDC(screen);
  const HDC picture_dc = CreateCompatibleDC(screen);
  const HBITMAP surface = CreateCompatibleBitmap(screen, client.right, client.bottom);
  const HGDIOBJ saved_back = SelectObject(back, surface);
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  FillRect(back, &client, white);

  const HANDLE picture = LoadImageA(NULL, picture_file.string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  observe("image.game_frame.picture = %s", picture != nullptr ? "loaded" : "refused");
  const int corner_x = client.right - 40, corner_y = client.bottom - 30;
  for (const POINT at : {POINT{10, 20}, POINT{corner_x, corner_y}}) {
    const HGDIOBJ saved_picture = SelectObject(picture_dc, picture);
    BitBlt(back, at.x, at.y, client.right, client.bottom, picture_dc, 0, 0, SRCCOPY);
    SelectObject(picture_dc, saved_picture);
  }
  const BOOL presented = BitBlt(screen, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
  FillRect(back, &client, white);
  observe("image.game_frame.present = %s", presented != 0 ? "nonzero" : "0");
  observe("image.game_frame.window.top_left_160x100 = fnv1a=%s",
          block_digest(screen, screen, 0, 0, 160, 100).c_str());
  observe("image.game_frame.window.bottom_right_50x40 = fnv1a=%s",
          block_digest(screen, screen, client.right - 50, client.bottom - 40, 50, 40).c_str());
  observe("image.game_frame.picture.top_left_40x30 = fnv1a=%s",
          block_digest(screen, screen, corner_x, corner_y, 40, 30).c_str());
  {
    // The same 40 x 30 block straight from the picture, to show the corner copy is the picture's own.
    const HGDIOBJ saved_picture = SelectObject(picture_dc, picture);
    observe("image.game_frame.picture.own_top_left_40x30 = fnv1a=%s",
            block_digest(screen, picture_dc, 0, 0, 40, 30).c_str());
    SelectObject(picture_dc, saved_picture);
  }
  const std::vector<COLORREF> cleared = conformance::read_pixels(back, client.right, client.bottom);
  observe("image.game_frame.back_buffer_after_clear = %s",
          std::all_of(cleared.begin(), cleared.end(), [](COLORREF p) { return p == RGB(255, 255, 255); })
              ? "all ffffff"
              : "not all white");

  // A resize as the game does it: the saved bitmap back, the old surface deleted, a new one selected.
  const HGDIOBJ restored = SelectObject(back, saved_back);
  observe("image.game_frame.resize.restore_gives_surface = %s", restored == surface ? "yes" : "no");
  observe("image.game_frame.resize.delete_surface = %s", DeleteObject(surface) != 0 ? "nonzero" : "0");
  const HBITMAP next = CreateCompatibleBitmap(screen, client.right, client.bottom);
  observe("image.game_frame.resize.select_new_gives_default = %s",
          SelectObject(back, next) == saved_back ? "yes" : "no");
  observe("image.game_frame.release.delete_picture = %s", DeleteObject(picture) != 0 ? "nonzero" : "0");

  SelectObject(back, saved_back);
  DeleteObject(next);
  DeleteDC(back);
  DeleteDC(picture_dc);
  ReleaseDC(window, screen);
  DestroyWindow(window);
  conformance::pump_messages();
}

}  // namespace

void observe_images(const char* suiteFolder) {
  const fs::path suite = suiteFolder != nullptr ? suiteFolder : "";
  std::error_code error;
  if (suite.empty() || !fs::is_directory(suite / "g", error)) {
    observe("image.suite = absent");
    return;
  }
  for (const char* subfolder : {"g", "b", "q"}) {
    const std::vector<std::string> names = file_names(suite / subfolder);
    observe("image.%s.count = %d", subfolder, static_cast<int>(names.size()));
    for (const std::string& name : names) {
      const std::string label = std::string(subfolder) + "/" + name;
      observe("image.%s = %s", label.c_str(), load_text((suite / subfolder / name).string(), label).c_str());
    }
  }
  observe_game_frame(suite / "g" / "rgb24.bmp");
  // Names that lead to no picture file.
  observe("image.missing.file = %s", load_text((suite / "g" / "no-such-picture.bmp").string(), "").c_str());
  observe("image.missing.folder = %s",
          load_text((suite / "no-such-folder" / "pal8.bmp").string(), "").c_str());
  observe("image.missing.empty_name = %s", load_text("", "").c_str());
  observe("image.missing.a_folder = %s", load_text((suite / "g").string(), "").c_str());
}
