// The STATIC control: left, centred or right text, wrapped at words, tabs at fixed stops, & mnemonics shown.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/gdi/font.h"
#include "platform/gdi/utf8.h"
#include "platform/user/dialog.h"
#include "platform/user/widget_paint.h"

namespace brixel::user {
namespace {

// Tab stops every 8 average characters of the dialog font (6 px letters: every 48 px), as DrawText's
// DT_EXPANDTABS places them by default.
constexpr int kTabStop = 48;

struct Line {
  std::size_t begin;
  std::size_t end;
};

int tabbed_width(std::string_view text) {
  int x = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = text.find('\t', start);
    x += gdi::measure_dialog_text(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) {
      return x;
    }
    x = (x / kTabStop + 1) * kTabStop;
    start = tab + 1;
  }
}

void draw_tabbed(gdi::Surface& s, int x, int y, std::string_view text, std::uint32_t colour) {
  int pen = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = text.find('\t', start);
    const std::string_view piece = text.substr(start, tab == std::string_view::npos ? tab : tab - start);
    gdi::render_dialog_text(s, x + pen, y, piece, colour, nullptr);
    if (tab == std::string_view::npos) {
      return;
    }
    pen = ((pen + gdi::measure_dialog_text(piece)) / kTabStop + 1) * kTabStop;
    start = tab + 1;
  }
}

// Chinese and Japanese (and Korean ideographs) run on without spaces: a line may break between two such
// characters, or between one and a neighbour, except before closing punctuation and after opening.
bool breaks_between_characters(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

bool no_break_before(char32_t c) {
  return std::u32string_view(
             U"\u3001\u3002\uFF0C\uFF0E\u300D\u300F\uFF09\uFF01\uFF1F\u30FC\u30FB\uFF1A"
             U"\u3063\u30C3\u3083\u30E3\u3085\u30E5\u3087\u30E7\u3041\u30A1")
                 .find(c) != std::u32string_view::npos ||
         c == ')' || c == ',' || c == '.' || c == ':' || c == '!' || c == '?';
}

bool no_break_after(char32_t c) {
  return c == U'\u300C' || c == U'\u300E' || c == U'\uFF08' || c == '(';
}

// Where the word that starts at `pos` ends: the next space, or the next place a line may break between
// characters, or `end`.
std::size_t word_end_from(std::string_view text, std::size_t pos, std::size_t end) {
  std::size_t at = pos;
  char32_t before = gdi::next_character(text, at);
  while (at < end && text[at] != ' ') {
    std::size_t after = at;
    const char32_t next = gdi::next_character(text, after);
    if ((breaks_between_characters(before) || breaks_between_characters(next)) && !no_break_before(next) &&
        !no_break_after(before)) {
      return at;
    }
    before = next;
    at = after;
  }
  return std::min(at, end);
}

// Lines of at most `width` pixels: each paragraph broken at spaces (and between Chinese or Japanese
// characters), a word wider than a line broken between characters (at least one a line). Without wrapping,
// one line per paragraph.
std::vector<Line> lay_out(std::string_view text, int width, bool wrap) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::size_t paragraph_end = end;
    if (paragraph_end > start && text[paragraph_end - 1] == '\r') {
      --paragraph_end;
    }
    if (!wrap) {
      lines.push_back({start, paragraph_end});
    } else {
      std::size_t line = start;
      do {
        std::size_t fits = std::string_view::npos;
        std::size_t pos = line;
        while (pos < paragraph_end) {
          std::size_t word_end = text[pos] == ' ' ? pos : word_end_from(text, pos, paragraph_end);
          if (tabbed_width(text.substr(line, word_end - line)) > width) {
            break;
          }
          fits = word_end;
          pos = word_end;
          while (pos < paragraph_end && text[pos] == ' ') {
            ++pos;
          }
        }
        if (fits == std::string_view::npos) {
          // Not even the first word fits: as many characters as do, and at least one.
          std::size_t cut = line;
          gdi::next_character(text, cut);
          std::size_t more = cut;
          while (more < paragraph_end && text[more] != ' ') {
            std::size_t after = more;
            gdi::next_character(text, after);
            if (tabbed_width(text.substr(line, after - line)) > width) {
              break;
            }
            more = after;
          }
          fits = std::min(std::max(cut, more), paragraph_end);
        }
        lines.push_back({line, fits});
        line = fits;
        while (line < paragraph_end && text[line] == ' ') {
          ++line;
        }
      } while (line < paragraph_end);
    }
    if (end >= text.size()) {
      break;
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace

char mnemonic_of(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      if (text[i + 1] != '&') {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
      }
      ++i;
    }
  }
  return 0;
}

std::string without_prefixes(const std::string& text, std::size_t& underlined) {
  underlined = std::string::npos;
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && underlined == std::string::npos) {
        underlined = shown.size();
      }
    }
    shown += text[i];
  }
  return shown;
}

// Draws text as a static control lays it out in a box of the given width at (x, y): wrapped (or not),
// aligned, the mnemonic underlined. Shared with the group box's title.
void draw_label(gdi::Surface& s, int x, int y, int width, const std::string& text, DWORD alignment, bool wrap,
                bool prefixes, std::uint32_t colour) {
  std::size_t underlined = std::string::npos;
  const std::string shown = prefixes ? without_prefixes(text, underlined) : text;
  const int line_height = gdi::dialog_font_height();
  int top = y;
  for (const Line& line : lay_out(shown, width, wrap)) {
    const std::string_view piece = std::string_view(shown).substr(line.begin, line.end - line.begin);
    const int piece_width = tabbed_width(piece);
    const int left = alignment == SS_CENTER  ? x + (width - piece_width) / 2
                     : alignment == SS_RIGHT ? x + width - piece_width
                                             : x;
    draw_tabbed(s, left, top, piece, colour);
    if (underlined != std::string::npos && underlined >= line.begin && underlined < line.end) {
      std::size_t after = underlined;
      gdi::next_character(shown, after);
      const int from =
          left + tabbed_width(std::string_view(shown).substr(line.begin, underlined - line.begin));
      const int to = left + tabbed_width(std::string_view(shown).substr(line.begin, after - line.begin));
      const int baseline = top + gdi::dialog_font_ascent() + 1;
      fill_box(s, from, baseline, to, baseline + 1, colour);
    }
    top += line_height;
    if (top >= s.height) {
      break;
    }
  }
}

LabelExtent measure_label(const std::string& text, int width, bool wrap, bool prefixes) {
  std::size_t underlined = std::string::npos;
  const std::string shown = prefixes ? without_prefixes(text, underlined) : text;
  LabelExtent extent;
  for (const Line& line : lay_out(shown, width, wrap)) {
    extent.width = std::max(extent.width,
                            tabbed_width(std::string_view(shown).substr(line.begin, line.end - line.begin)));
    extent.height += gdi::dialog_font_height();
  }
  return extent;
}

void paint_static(const Control& control, gdi::Surface& surface, int x, int y) {
  const DWORD type = control.style & SS_TYPEMASK;
  const bool wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
  const DWORD alignment = type == SS_CENTER || type == SS_RIGHT ? type : SS_LEFT;
  const int width = control.rect.right - control.rect.left;
  draw_label(surface, x, y, width, control.text, alignment, wrap, (control.style & SS_NOPREFIX) == 0,
             kWidgetText);
}

LRESULT CALLBACK static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = find_control(window);
  if (control == nullptr) {
    return 0;
  }
  LRESULT result = 0;
  if (text_message(*control, message, wParam, lParam, result)) {
    if (message == WM_SETTEXT) {
      redraw_of(window);
    }
    return result;
  }
  if (message == WM_GETDLGCODE) {
    return DLGC_STATIC;
  }
  return 0;
}

}  // namespace brixel::user
