// The system font and the menu font: fontconfig finds sans-serif faces, FreeType renders them; glyphs are
// cached. A character the face lacks comes from a fallback face that fontconfig finds for it, opened only
// when such a character is first drawn or measured.
#include "platform/gdi/font.h"

#include "platform/gdi/font_path_cache.h"
#include "platform/gdi/utf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace brixel::gdi {
namespace {

constexpr int cell_height = 16;
// The bold face is set smaller than its cell and centred in it. Filling all 16 px, DejaVu Sans Bold averages
// about 9.5 px a character, where the classic system font's letters average about 7 px: text laid out for
// that font collides ("Score:" touches a value 50 px to the right of the label). At 13 px it averages
// about 7.7 px and keeps its bold strokes.
constexpr int system_face_height = 13;
// Desktop menus are set lighter and a little smaller than the bold system font.
constexpr int menu_cell_height = 15;
// Dialogs name "MS Sans Serif" 8 point, whose 13 px cell and 6 px average letter at 96 dots per inch give
// the dialog units their size. DejaVu Sans (fonts-dejavu-core, always installed with the game) with its
// ascent and descent filling 12 px averages 6 px a letter as well; its 13 px cell keeps every template's text
// where the template put it. Asked for by family and checked, so other fonts on the system never change it.
constexpr const char* dialog_family = "DejaVu Sans";
constexpr int dialog_cell_height = 13;
constexpr int dialog_face_height = 12;

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the code page matches Unicode's first 256 code points.
constexpr std::array<char32_t, 32> cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct Glyph {
  bool ready = false;
  int advance = 0;  // whole pixels, as the text cell grows
  int left = 0;     // bitmap's offset from the pen position
  int top = 0;      // bitmap's top row above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width x rows, 0 = none, 255 = full
};

struct SystemFont {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int cell = cell_height;
  int face_height = cell_height;             // the face's ascent plus descent, centred in the cell
  int ascent = 0;                            // baseline's distance below the cell's top
  bool utf8 = false;                         // texts are UTF-8 (dialogs), else Windows-1252 bytes
  std::array<Glyph, 256> glyphs;             // by byte, or by code point below 256 for UTF-8 texts
  std::unordered_map<char32_t, Glyph> wide;  // UTF-8 texts' code points from 256 on
  std::string wanted;                        // the fontconfig pattern it was found by, for its fallbacks
  std::vector<SystemFont*> fallbacks;        // faces opened for characters this one lacks, in order found
};

// Asks fontconfig for the file of a face matching the pattern; false when there is none. The answer is
// remembered, and a later start that finds it still valid skips fontconfig's set-up altogether.
bool find_face_file(const char* wanted, std::vector<char>& path, int& index, const char* family = nullptr) {
  FaceFile remembered;
  if (remembered_face_file(wanted, remembered)) {
    path.assign(remembered.path.c_str(), remembered.path.c_str() + remembered.path.size() + 1);
    index = remembered.index;
    return true;
  }
  if (!FcInit()) {
    return false;
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
  if (pattern == nullptr) {
    return false;
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) {
    return false;
  }
  FcChar8* file = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
  FcChar8* matched_family = nullptr;
  if (found && family != nullptr) {
    // fontconfig answers with its best substitute when the family is missing; only the family itself will do.
    found = FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(matched_family)) == family;
  }
  if (found) {
    const char* text = reinterpret_cast<const char*>(file);
    path.assign(text, text + std::char_traits<char>::length(text) + 1);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) {
      index = 0;
    }
  }
  FcPatternDestroy(match);
  if (found) {
    remember_face_file(wanted, FaceFile{std::string(path.data()), index});
  }
  return found;
}

// Opens the face and sizes it so that its Windows ascent plus descent is font.face_height px high, centred in
// a cell of font.cell px.
bool open_face(SystemFont& font, const char* wanted, const char* family) {
  std::vector<char> path;
  int index = 0;
  if (!find_face_file(wanted, path, index, family)) {
    return false;
  }
  if (FT_Init_FreeType(&font.library) != 0) {
    return false;
  }
  if (FT_New_Face(font.library, path.data(), index, &font.face) != 0 || !FT_IS_SCALABLE(font.face)) {
    return false;
  }
  long ascender = font.face->ascender;
  long descender = -font.face->descender;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(font.face, FT_SFNT_OS2));
      os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascender = os2->usWinAscent;
    descender = os2->usWinDescent;
  }
  if (ascender + descender <= 0) {
    return false;
  }
  const double em_pixels = double(font.face_height) * font.face->units_per_EM / double(ascender + descender);
  if (FT_Set_Char_Size(font.face, 0, FT_F26Dot6(std::lround(em_pixels * 64)), 72, 72) != 0) {
    return false;
  }
  font.ascent = (font.cell - font.face_height) / 2 +
                int(std::lround(double(font.face_height) * ascender / double(ascender + descender)));
  return true;
}

void load_glyph(SystemFont& font, char32_t code, Glyph& glyph) {
  glyph.ready = true;
  if (FT_Load_Char(font.face, code, FT_LOAD_RENDER) != 0) {
    return;
  }
  const FT_GlyphSlot slot = font.face->glyph;
  glyph.advance = int((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) {
    return;
  }
  try {
    glyph.coverage.resize(std::size_t(bitmap.width) * std::size_t(bitmap.rows));
  } catch (const std::bad_alloc&) {
    return;  // drawn as a blank of the right width
  }
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = int(bitmap.width);
  glyph.rows = int(bitmap.rows);
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* line = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
    std::copy(line, line + glyph.width, glyph.coverage.begin() + std::ptrdiff_t(row) * glyph.width);
  }
}

// A font, loaded on first use; nullptr when the system has none (said once on standard error).
SystemFont* load_font(const char* wanted, int cell, int face, const char* family = nullptr) {
  auto* loaded = new SystemFont;
  loaded->cell = cell;
  loaded->face_height = face;
  loaded->utf8 = family != nullptr;
  loaded->wanted = wanted;
  if (!open_face(*loaded, wanted, family)) {
    // Said once, even when the menu font is missing as well.
    static bool said = false;
    if (!said) {
      said = true;
      std::fprintf(stderr, "brixel: no usable %s font found through fontconfig; text will not be drawn\n",
                   family != nullptr ? family : "sans-serif");
    }
    if (loaded->face != nullptr) {
      FT_Done_Face(loaded->face);
    }
    if (loaded->library != nullptr) {
      FT_Done_FreeType(loaded->library);
    }
    delete loaded;
    return static_cast<SystemFont*>(nullptr);
  }
  // Glyphs are rendered when first drawn: a start renders the twenty or so its first frame shows, not all
  // ninety-five printable ones of each font (a millisecond or more).
  return loaded;
}

// Opens the face at `path` sized like `font`, for the characters `font` lacks; null when it cannot.
SystemFont* open_fallback(const SystemFont& font, const char* path, int index) {
  auto* fallback = new SystemFont;
  fallback->cell = font.cell;
  fallback->face_height = font.face_height;
  fallback->utf8 = true;
  bool opened = FT_Init_FreeType(&fallback->library) == 0 &&
                FT_New_Face(fallback->library, path, index, &fallback->face) == 0 &&
                FT_IS_SCALABLE(fallback->face);
  // The same em as the font's own, so a Japanese word is as large as a Latin one beside it; faces for other
  // scripts have taller ascents and descents, and sized by those their letters would come out smaller.
  if (opened) {
    opened = FT_Set_Char_Size(fallback->face, 0, font.face->size->metrics.x_ppem * 64, 72, 72) == 0;
  }
  if (!opened) {
    if (fallback->face != nullptr) {
      FT_Done_Face(fallback->face);
    }
    if (fallback->library != nullptr) {
      FT_Done_FreeType(fallback->library);
    }
    delete fallback;
    return nullptr;
  }
  return fallback;
}

// The face that draws `code` for `font`: the font itself, a fallback already open, or the first face
// fontconfig sorts after the font's own pattern that holds the character; null when no face has it.
SystemFont* face_for(SystemFont& font, char32_t code) {
  if (code < 0x20 || FT_Get_Char_Index(font.face, code) != 0) {
    return &font;
  }
  for (SystemFont* fallback : font.fallbacks) {
    if (FT_Get_Char_Index(fallback->face, code) != 0) {
      return fallback;
    }
  }
  // Each character is asked for once: a miss is remembered as a blank glyph by the caller.
  if (!FcInit()) {
    return nullptr;
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(font.wanted.c_str()));
  if (pattern == nullptr) {
    return nullptr;
  }
  FcCharSet* wanted_set = FcCharSetCreate();
  FcCharSetAddChar(wanted_set, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted_set);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  FcCharSetDestroy(wanted_set);
  SystemFont* found = nullptr;
  for (int i = 0; sorted != nullptr && i < sorted->nfont && found == nullptr; ++i) {
    FcCharSet* chars = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, code) ||
        FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    if (FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) {
      index = 0;
    }
    found = open_fallback(font, reinterpret_cast<const char*>(file), index);
    if (found != nullptr && FT_Get_Char_Index(found->face, code) == 0) {
      FT_Done_Face(found->face);
      FT_Done_FreeType(found->library);
      delete found;
      found = nullptr;
    }
  }
  if (sorted != nullptr) {
    FcFontSetDestroy(sorted);
  }
  if (found != nullptr) {
    font.fallbacks.push_back(found);
  }
  return found;
}

SystemFont* system_font() {
  static SystemFont* const font = load_font("sans-serif:weight=bold", cell_height, system_face_height);
  return font;
}

SystemFont* menu_font() {
  static SystemFont* const font = load_font("sans-serif:weight=regular", menu_cell_height, menu_cell_height);
  return font;
}

SystemFont* dialog_font() {
  static SystemFont* const font =
      load_font("DejaVu Sans:style=Book", dialog_cell_height, dialog_face_height, dialog_family);
  return font;
}

// Whether a text for a Windows-1252 font is UTF-8 instead: it holds a character beyond ASCII and is valid
// UTF-8 throughout. The game's translated texts are UTF-8; a Windows-1252 text of accented letters is
// practically never valid UTF-8, so both read right.
bool reads_as_utf8(std::string_view text) {
  bool beyond_ascii = false;
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    beyond_ascii = true;
    const std::size_t start = pos;
    if (next_character(text, pos) == 0xFFFD && text.substr(start, 3) != "\xEF\xBF\xBD") {
      return false;
    }
  }
  return beyond_ascii;
}

// The glyph of the character at pos, moving pos past it: one byte of Windows-1252, or one UTF-8 character.
const Glyph& next_glyph(SystemFont& font, std::string_view text, std::size_t& pos, bool utf8) {
  char32_t code = 0;
  if (utf8) {
    code = next_character(text, pos);
  } else {
    const auto byte = static_cast<unsigned char>(text[pos++]);
    code = byte >= 0x80 && byte < 0xA0 ? cp1252_high[byte - 0x80] : char32_t{byte};
  }
  // The byte table holds what a byte means in Windows-1252; code points 0x80 to 0x9F mean other things.
  Glyph& glyph = !utf8 ? font.glyphs[static_cast<unsigned char>(text[pos - 1])]
                 : code < 0x80 || (code >= 0xA0 && code < 256) ? font.glyphs[code]
                                                               : font.wide[code];
  if (!glyph.ready) {
    SystemFont* face = face_for(font, code);
    load_glyph(face != nullptr ? *face : font, code, glyph);
  }
  return glyph;
}

std::uint32_t blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned below = (under >> shift) & 0xFF;
    const unsigned above = (over >> shift) & 0xFF;
    result |= ((above * alpha + below * (255 - alpha) + 127) / 255) << shift;
  }
  return result;
}

int measure_with(SystemFont* font, std::string_view text) {
  if (font == nullptr) {
    return 0;
  }
  const bool utf8 = font->utf8 || reads_as_utf8(text);
  int width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    width += next_glyph(*font, text, pos, utf8).advance;
  }
  return width;
}

void render_with(SystemFont* font, Surface& surface, int x, int y, std::string_view text,
                 std::uint32_t text_xrgb, const std::uint32_t* background_xrgb) {
  if (font == nullptr) {
    return;
  }
  // Glyphs are kept inside the text cell, so nothing outside the box the caller asked for changes.
  const long long cell_right = (long long)x + measure_with(font, text);
  const int clip_left = int(std::max<long long>(x, 0));
  const int clip_top = int(std::max<long long>(y, 0));
  const int clip_right = int(std::min<long long>(cell_right, surface.width));
  const int clip_bottom = int(std::min<long long>((long long)y + font->cell, surface.height));
  if (clip_left >= clip_right || clip_top >= clip_bottom) {
    return;
  }
  if (background_xrgb != nullptr) {
    for (int row = clip_top; row < clip_bottom; ++row) {
      std::uint32_t* line = surface.pixels + std::size_t(row) * surface.stride;
      std::fill(line + clip_left, line + clip_right, *background_xrgb);
    }
  }
  const bool utf8 = font->utf8 || reads_as_utf8(text);
  long long pen = x;
  for (std::size_t pos = 0; pos < text.size();) {
    const Glyph& glyph = next_glyph(*font, text, pos, utf8);
    const long long glyph_left = pen + glyph.left;
    const long long glyph_top = (long long)y + font->ascent - glyph.top;
    const int first_column = int(std::max<long long>(0, clip_left - glyph_left));
    const int end_column = int(std::min<long long>(glyph.width, clip_right - glyph_left));
    const int first_row = int(std::max<long long>(0, clip_top - glyph_top));
    const int end_row = int(std::min<long long>(glyph.rows, clip_bottom - glyph_top));
    for (int row = first_row; row < end_row; ++row) {
      const std::uint8_t* coverage = glyph.coverage.data() + std::size_t(row) * glyph.width;
      std::uint32_t* target = surface.pixels + std::size_t(glyph_top + row) * surface.stride +
                              std::size_t(glyph_left + first_column);
      for (int column = first_column; column < end_column; ++column, ++target) {
        if (const unsigned alpha = coverage[column]; alpha != 0) {
          *target = alpha == 255 ? text_xrgb : blend(*target, text_xrgb, alpha);
        }
      }
    }
    pen += glyph.advance;
  }
  surface.dirty = true;
}

}  // namespace

int system_font_height() {
  return cell_height;
}

int measure_text(std::string_view text) {
  return measure_with(system_font(), text);
}

void render_text(Surface& surface, int x, int y, std::string_view text, std::uint32_t text_xrgb,
                 const std::uint32_t* background_xrgb) {
  render_with(system_font(), surface, x, y, text, text_xrgb, background_xrgb);
}

int menu_font_height() {
  return menu_cell_height;
}

int menu_font_ascent() {
  SystemFont* font = menu_font();
  return font != nullptr ? font->ascent : menu_cell_height * 4 / 5;
}

int measure_menu_text(std::string_view text) {
  return measure_with(menu_font(), text);
}

void render_menu_text(Surface& surface, int x, int y, std::string_view text, std::uint32_t text_xrgb,
                      const std::uint32_t* background_xrgb) {
  render_with(menu_font(), surface, x, y, text, text_xrgb, background_xrgb);
}

int dialog_font_height() {
  return dialog_cell_height;
}

int dialog_font_ascent() {
  SystemFont* font = dialog_font();
  return font != nullptr ? font->ascent : dialog_cell_height * 4 / 5;
}

int measure_dialog_text(std::string_view text) {
  return measure_with(dialog_font(), text);
}

void render_dialog_text(Surface& surface, int x, int y, std::string_view text, std::uint32_t text_xrgb,
                        const std::uint32_t* background_xrgb) {
  render_with(dialog_font(), surface, x, y, text, text_xrgb, background_xrgb);
}

}  // namespace brixel::gdi
