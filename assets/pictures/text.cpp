// Finds the font with fontconfig and rasterises text with FreeType into coverage masks.
#include "assets/pictures/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>

namespace brixel::assets {
namespace {

// Compared with the family of the match below, so any other family counts as not found.
constexpr const char* kFamily = "DejaVu Sans";

// Asks fontconfig for the bold face of our family. We refuse a substitute: another face would change the
// pictures from one machine to the next.
std::string find_font_file(std::string& error) {
  // Owned here and released at the end of this function, on every path past this check.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    error = "fontconfig could not load its configuration";
    return {};
  }
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // These two substitution steps complete the pattern before matching; FcFontMatch then returns
  // the closest font, which may be another family, hence the checks below.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match != nullptr) {
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    int weight = 0;
    // The family must match exactly and the weight must be at least bold. The path points into
    // `match`, so it is copied into `file` before `match` is destroyed.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == kFamily && weight >= FC_WEIGHT_BOLD) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  // An empty result is how the caller learns of failure; the null-config path above has already
  // set its own error.
  if (file.empty())
    error = "DejaVu Sans Bold was not found by fontconfig (Debian package fonts-dejavu-core)";
  return file;
}

}  // namespace

struct Lettering::Library {
  FT_Library handle = nullptr;
};

// On every failure `face_` stays null, so ok() is false, and error_ holds the reason.
Lettering::Lettering() : library_(std::make_unique<Library>()) {
  const std::string file = find_font_file(error_);
  if (file.empty())
    return;
  // Reset to null so the destructor does not call FT_Done_FreeType on a library that never
  // started.
  if (FT_Init_FreeType(&library_->handle) != 0) {
    library_->handle = nullptr;
    error_ = "FreeType could not start";
    return;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library_->handle, file.c_str(), 0, &face) != 0) {
    error_ = "FreeType could not open '" + file + "'";
    return;
  }
  face_ = face;
}

// The face belongs to the library, so it is released first.
Lettering::~Lettering() {
  if (face_ != nullptr)
    FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_->handle != nullptr)
    FT_Done_FreeType(library_->handle);
}

TextMask Lettering::render(std::string_view text, int pixel_size) {
  TextMask mask;
  if (!ok() || text.empty())
    return mask;
  auto face = static_cast<FT_Face>(face_);
  // Set on each call, because fitting_size renders the same face at one size after another.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));

  // First pass lays the glyphs out on a generous scratch area around the baseline; the crop comes after.
  const int scratch_height = pixel_size * 3;
  // For pixel_size 20 the scratch is 60 rows with the baseline at row 40. "New Game" (8 bytes)
  // gets 200 columns: one em per byte plus two ems of margin.
  const int baseline = pixel_size * 2;
  const int scratch_width = pixel_size * static_cast<int>(text.size() + 2);
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(scratch_width * scratch_height), 0);

  // FreeType positions are 26.6 fixed point, hence the factor 64 here and the shift by 6 below.
  FT_Pos pen = static_cast<FT_Pos>(pixel_size) * 64;  // a margin on the left for overhanging glyphs
  FT_UInt previous = 0;
  for (const char ch : text) {
    // Each byte is looked up as its own character code.
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(ch));
    if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kern{};
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      pen += kern.x;
    }
    // A glyph that fails to load leaves the pen and `previous` unchanged.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
      continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = static_cast<int>(pen >> 6) + slot->bitmap_left;
    // bitmap_top counts rows above the baseline, so it is subtracted to get a scratch row.
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = left + static_cast<int>(col);
        const int y = top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= scratch_width || y >= scratch_height)
          continue;
        const std::uint8_t value = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + col];
        std::uint8_t& cell = scratch[static_cast<std::size_t>(y * scratch_width + x)];
        // Overlapping glyphs add up but are capped at 255.
        cell = static_cast<std::uint8_t>(std::min(255, cell + value));
      }
    }
    pen += slot->advance.x;
    previous = glyph;
  }

  int min_x = INT_MAX, min_y = INT_MAX, max_x = -1, max_y = -1;
  for (int y = 0; y < scratch_height; ++y) {
    for (int x = 0; x < scratch_width; ++x) {
      if (scratch[static_cast<std::size_t>(y * scratch_width + x)] == 0)
        continue;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  }
  // Nothing was inked, for example text of spaces only, so the mask stays 0 by 0.
  if (max_x < 0)
    return mask;
  mask.width = max_x - min_x + 1;
  mask.height = max_y - min_y + 1;
  // Re-expressed relative to the cropped top row.
  mask.baseline = baseline - min_y;
  mask.coverage.reserve(static_cast<std::size_t>(mask.width * mask.height));
  for (int y = min_y; y <= max_y; ++y) {
    for (int x = min_x; x <= max_x; ++x)
      mask.coverage.push_back(scratch[static_cast<std::size_t>(y * scratch_width + x)]);
  }
  return mask;
}

int Lettering::fitting_size(std::string_view text, int max_width, int max_height, int largest) {
  // An empty mask (empty text, or no font) fits at once, so `largest` is returned in those cases.
  for (int size = largest; size >= 6; --size) {
    const TextMask mask = render(text, size);
    if (mask.width <= max_width && mask.height <= max_height)
      return size;
  }
  return 0;
}

}  // namespace brixel::assets
