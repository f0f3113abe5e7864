// The EDIT control, single line: caret, selection by mouse and Shift+arrows, Home/End, Backspace/Delete,
// typed UTF-8 text, Ctrl+V (and Ctrl+C, Ctrl+X), EM_LIMITTEXT, EM_SETSEL.
#include <algorithm>
#include <string_view>

#include "platform/gdi/font.h"
#include "platform/gdi/utf8.h"
#include "platform/sdl/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/widget_paint.h"

namespace brixel::user {
namespace {

// A sunken two-pixel edge, then a pixel of margin before the text.
constexpr int kEdge = 2;
constexpr int kMargin = 1;

int text_area_width(const Control& c) {
  return std::max(0, static_cast<int>(c.rect.right - c.rect.left) - 2 * (kEdge + kMargin));
}

std::size_t selection_start(const Control& c) {
  return std::min(c.caret, c.anchor);
}
std::size_t selection_end(const Control& c) {
  return std::max(c.caret, c.anchor);
}

int x_of(const Control& c, std::size_t offset) {
  return gdi::measure_dialog_text(std::string_view(c.text).substr(0, offset));
}

// The character boundary nearest to a pixel of the text (0 at the text's start).
std::size_t offset_at(const Control& c, int x) {
  std::size_t pos = 0;
  int left = 0;
  while (pos < c.text.size()) {
    std::size_t next = pos;
    gdi::next_character(c.text, next);
    const int right = x_of(c, next);
    if (x < (left + right) / 2 + ((left + right) % 2)) {
      return pos;
    }
    pos = next;
    left = right;
  }
  return pos;
}

// Keeps the caret in view: scrolled by a quarter of the box when it would leave it.
void scroll_to_caret(Control& c) {
  const int width = text_area_width(c);
  const int caret = x_of(c, c.caret);
  if (caret < c.scroll) {
    c.scroll = std::max(0, caret - width / 4);
  } else if (caret > c.scroll + width) {
    c.scroll = caret - width + width / 4;
  }
  c.scroll = std::clamp(c.scroll, 0, std::max(0, x_of(c, c.text.size()) - width + 1));
  if ((c.style & ES_AUTOHSCROLL) == 0) {
    c.scroll = 0;
  }
}

void changed(Control& c, bool text_changed) {
  scroll_to_caret(c);
  const HWND handle = c.handle;
  redraw_of(handle);
  if (text_changed) {
    // EN_UPDATE before EN_CHANGE, as Windows tells them; the control may be gone after the first.
    notify_dialog(c, EN_UPDATE);
    if (Control* still = find_control(handle)) {
      notify_dialog(*still, EN_CHANGE);
    }
  }
}

// Replaces the selection with `typed`, cut to the characters the limit leaves room for (and, without
// ES_AUTOHSCROLL, to what the box shows); a cut tells the dialog EN_MAXTEXT. The caret ends after it. True
// when the text changed or a cut left nothing to insert: Windows tells EN_UPDATE and EN_CHANGE for a typed
// character the limit refused too (the user's action "may have altered" the text).
bool replace_selection(Control& c, std::string_view typed) {
  const std::size_t start = selection_start(c);
  const std::size_t end = selection_end(c);
  const std::size_t kept =
      gdi::character_count(c.text) - gdi::character_count(c.text.substr(start, end - start));
  const std::size_t room = c.limit > kept ? c.limit - kept : 0;
  std::string insert(typed.substr(0, gdi::prefix_of_characters(typed, room)));
  if ((c.style & ES_AUTOHSCROLL) == 0) {
    while (!insert.empty() && gdi::measure_dialog_text(c.text.substr(0, start) + insert +
                                                       c.text.substr(end)) > text_area_width(c)) {
      insert.erase(gdi::previous_boundary(insert, insert.size()));
    }
  }
  const bool cut = insert.size() < typed.size();
  if (cut) {
    const HWND handle = c.handle;
    notify_dialog(c, EN_MAXTEXT);
    if (find_control(handle) == nullptr) {
      return false;
    }
  }
  if (insert.empty() && start == end) {
    return cut;
  }
  c.text.replace(start, end - start, insert);
  c.caret = c.anchor = start + insert.size();
  return true;
}

void erase(Control& c, bool forwards) {
  if (c.caret == c.anchor) {
    if (forwards) {
      if (c.caret >= c.text.size()) {
        return;
      }
      gdi::next_character(c.text, c.caret);
    } else {
      if (c.caret == 0) {
        return;
      }
      c.caret = gdi::previous_boundary(c.text, c.caret);
    }
  }
  replace_selection(c, {});
  changed(c, true);
}

// Moves the caret; with Shift held the selection follows, else it collapses.
void move_caret(Control& c, std::size_t to) {
  c.caret = to;
  if (!shift_down()) {
    c.anchor = to;
  }
  changed(c, false);
}

// What a paste brings: the clipboard's first line (a single-line box takes no line breaks).
std::string first_line(std::string text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) {
    text.resize(end);
  }
  return text;
}

void key_down(Control& c, WPARAM vk) {
  switch (vk) {
    case VK_LEFT:
      if (c.caret != c.anchor && !shift_down()) {
        move_caret(c, selection_start(c));
      } else {
        move_caret(c, gdi::previous_boundary(c.text, c.caret));
      }
      return;
    case VK_RIGHT:
      if (c.caret != c.anchor && !shift_down()) {
        move_caret(c, selection_end(c));
      } else {
        std::size_t next = c.caret;
        gdi::next_character(c.text, next);
        move_caret(c, next);
      }
      return;
    case VK_HOME:
      move_caret(c, 0);
      return;
    case VK_END:
      move_caret(c, c.text.size());
      return;
    case VK_DELETE:
      erase(c, true);
      return;
    default:
      break;
  }
  if (!ctrl_down()) {
    return;
  }
  if (vk == 'V') {
    if (replace_selection(c, first_line(sdl::clipboard_text()))) {
      changed(c, true);
    }
  } else if ((vk == 'C' || vk == 'X') && c.caret != c.anchor) {
    sdl::set_clipboard_text(c.text.substr(selection_start(c), selection_end(c) - selection_start(c)));
    if (vk == 'X') {
      erase(c, false);
    }
  } else if (vk == 'A') {
    c.anchor = 0;
    c.caret = c.text.size();
    changed(c, false);
  }
}

// One byte of typed text. The bytes of a character come one WM_CHAR each; it goes in once it is whole.
void typed_byte(Control& c, unsigned char byte) {
  if (byte == 0x08) {
    c.partial.clear();
    erase(c, false);
    return;
  }
  if (byte < 0x20 || byte == 0x7F) {
    return;  // other control characters type nothing
  }
  if (byte < 0x80 || (byte & 0xC0) != 0x80) {
    c.partial.clear();  // a new character starts; an unfinished one before it is dropped
  }
  c.partial += static_cast<char>(byte);
  const auto lead = static_cast<unsigned char>(c.partial[0]);
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  if (length == 0 || (lead & 0xC0) == 0x80) {
    c.partial.clear();  // no character starts with this byte
    return;
  }
  if (c.partial.size() < length) {
    return;
  }
  std::size_t pos = 0;
  gdi::next_character(c.partial, pos);
  const bool valid = pos == c.partial.size();
  const std::string whole = c.partial;
  c.partial.clear();
  if (valid && replace_selection(c, whole)) {
    changed(c, true);
  }
}

// EM_SETSEL's character positions as byte offsets; -1 (or past the end) is the end.
std::size_t offset_of_character(const Control& c, LPARAM position) {
  if (position < 0) {
    return c.text.size();
  }
  return gdi::prefix_of_characters(c.text, static_cast<std::size_t>(position));
}

}  // namespace

void paint_edit(const Control& c, gdi::Surface& s, int x, int y, bool focused) {
  const int width = c.rect.right - c.rect.left;
  const int height = c.rect.bottom - c.rect.top;
  fill_box(s, x, y, x + width, y + height, kWindowBackground);
  if ((c.style & WS_BORDER) != 0) {
    bevel(s, x, y, x + width, y + height, kShadow, kHighlight);
    bevel(s, x + 1, y + 1, x + width - 1, y + height - 1, kDarkShadow, kLight);
  }
  int ox = 0;
  int oy = 0;
  gdi::Surface inside =
      clipped_view(s, x + kEdge, y + kEdge, x + width - kEdge, y + height - kEdge, &ox, &oy);
  const int text_x = ox + kMargin - c.scroll;
  const int text_y = oy + (height - 2 * kEdge - gdi::dialog_font_height()) / 2;
  gdi::render_dialog_text(inside, text_x, text_y, c.text, kWidgetText, nullptr);
  // The selection shows only while the box has the focus, as without ES_NOHIDESEL.
  if (focused && c.caret != c.anchor) {
    const std::size_t start = selection_start(c);
    const std::string_view selected = std::string_view(c.text).substr(start, selection_end(c) - start);
    const int left = text_x + x_of(c, start);
    fill_box(inside, left, text_y, left + gdi::measure_dialog_text(selected),
             text_y + gdi::dialog_font_height(), kEditSelection);
    gdi::render_dialog_text(inside, left, text_y, selected, kEditSelectionText, nullptr);
  }
  if (focused) {
    const int caret = text_x + x_of(c, c.caret);
    fill_box(inside, caret, text_y, caret + 1, text_y + gdi::dialog_font_height(), kWidgetText);
  }
}

LRESULT CALLBACK edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = find_control(window);
  if (control == nullptr) {
    return 0;
  }
  Control& c = *control;
  LRESULT result = 0;
  if (text_message(c, message, wParam, lParam, result)) {
    if (message == WM_SETTEXT) {
      // Set text is taken whole, whatever the limit; the caret goes to its start.
      c.caret = c.anchor = 0;
      c.scroll = 0;
      c.partial.clear();
      changed(c, true);
    }
    return result;
  }
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR:
      typed_byte(c, static_cast<unsigned char>(wParam & 0xFF));
      return 0;
    case WM_KEYDOWN:
      key_down(c, wParam);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      if ((control = find_control(window)) == nullptr) {
        return 0;
      }
      const int x = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      control->mouse_selecting = true;
      move_caret(*control, offset_at(*control, x - kEdge - kMargin + control->scroll));
      return 0;
    }
    case WM_MOUSEMOVE:
      if (c.mouse_selecting) {
        const int x = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        c.caret = offset_at(c, x - kEdge - kMargin + c.scroll);
        changed(c, false);
      }
      return 0;
    case WM_LBUTTONUP:
      c.mouse_selecting = false;
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      c.mouse_selecting = false;
      notify_dialog(c, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
      return 0;
    case EM_SETSEL:
      if (static_cast<LPARAM>(wParam) < 0 || static_cast<int>(wParam) == -1) {
        c.anchor = c.caret;  // -1 as the start: no selection, the caret stays
      } else {
        c.anchor = offset_of_character(c, static_cast<LPARAM>(wParam));
        c.caret = offset_of_character(c, lParam);
      }
      changed(c, false);
      return 0;
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(gdi::character_count(c.text.substr(0, selection_start(c))));
      const auto end = static_cast<DWORD>(gdi::character_count(c.text.substr(0, selection_end(c))));
      if (wParam != 0) {
        *reinterpret_cast<DWORD*>(wParam) = start;
      }
      if (lParam != 0) {
        *reinterpret_cast<DWORD*>(lParam) = end;
      }
      return static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(end, 0xFFFF))));
    }
    case EM_LIMITTEXT:
      c.limit = wParam == 0 ? kLargestEditLimit : static_cast<std::size_t>(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(c.limit);
    default:
      return 0;
  }
}

}  // namespace brixel::user
