// Button lettering: lines of text rendered with FreeType from the system's DejaVu Sans Bold.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::assets {

// The ink of a line of text, cropped to its bounding box: one coverage byte (0 to 255) per pixel, rows top
// to bottom. `baseline` is the row of the baseline, counted from the mask's top row.
struct TextMask {
  int width = 0;
  int height = 0;
  int baseline = 0;
  std::vector<std::uint8_t> coverage;
};

class Lettering {
 public:
  // Finds DejaVu Sans Bold through fontconfig and opens it. Check ok(); error() says what went wrong.
  Lettering();
  ~Lettering();
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  bool ok() const { return face_ != nullptr; }
  const std::string& error() const { return error_; }

  // Renders the text, anti-aliased, with the font at the given pixel size (em height).
  TextMask render(std::string_view text, int pixel_size);
  // The largest pixel size from `largest` down whose ink fits max_width by max_height, or 0 if none does.
  int fitting_size(std::string_view text, int max_width, int max_height, int largest);

 private:
  struct Library;
  std::unique_ptr<Library> library_;
  void* face_ = nullptr;  // FT_Face, kept out of this header
  std::string error_;
};

}  // namespace brixel::assets
