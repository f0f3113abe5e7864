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
  // Names that lead to no picture file.
  observe("image.missing.file = %s", load_text((suite / "g" / "no-such-picture.bmp").string(), "").c_str());
  observe("image.missing.folder = %s",
          load_text((suite / "no-such-folder" / "pal8.bmp").string(), "").c_str());
  observe("image.missing.empty_name = %s", load_text("", "").c_str());
  observe("image.missing.a_folder = %s", load_text((suite / "g").string(), "").c_str());
}
