// The BUTTON control: push buttons (pressed look, default outline, focus rectangle) and group boxes.
#include "platform/gdi/font.h"
#include "platform/user/box_frame.h"
#include "platform/user/dialog.h"
#include "platform/user/widget_paint.h"

namespace brixel::user {
namespace {

bool is_group_box(const Control& control) {
  return (control.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool inside(const Control& control, LPARAM where) {
  // The point comes as two 16-bit words in the button's own coordinates. Sign extension makes a
  // drag left of or above the button negative (0xFFFF is -1), and so outside.
  const int x = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(where)));
  const int y = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(where)));
  return x >= 0 && y >= 0 && x < control.rect.right - control.rect.left &&
         y < control.rect.bottom - control.rect.top;
}

void set_pushed(Control& control, bool pushed) {
  // Repaints only on a change, so a stream of WM_MOUSEMOVE inside a held button redraws the dialog
  // once.
  if (control.pushed != pushed) {
    control.pushed = pushed;
    redraw_of(control.handle);
  }
}

// Lets go of the button: a click when it was still pushed in.
void release(HWND window, bool click) {
  Control* control = find_control(window);
  if (control == nullptr) {
    return;
  }
  set_pushed(*control, false);
  if (click) {
    notify_dialog(*control, BN_CLICKED);
  }
}

void paint_group_box(const Control& c, gdi::Surface& s, int x, int y) {
  const int width = c.rect.right - c.rect.left;
  const int height = c.rect.bottom - c.rect.top;
  // The frame's top line runs through the middle of the title's text cell.
  const int line = y + gdi::dialog_font_height() / 2;
  // An etched frame: a shadow line with a highlight line inside it.
  bevel(s, x, line, x + width - 1, y + height - 1, kShadow, kShadow);
  // A shadow line with a highlight line one pixel down and right gives the etched look.
  bevel(s, x + 1, line + 1, x + width, y + height, kHighlight, kHighlight);
  std::size_t underlined = 0;
  const std::string shown = without_prefixes(c.text, underlined);
  if (shown.empty()) {
    return;
  }
  // The title sits on the top line, on the face colour, a little in from the left.
  const int text_x = x + 8;
  // The width is measured on the text without its prefix marks, while draw_label is given the raw
  // text.
  const int text_width = gdi::measure_dialog_text(shown);
  // Covers the frame line behind the title, with 2 pixels of face on each side.
  fill_box(s, text_x - 2, y, text_x + text_width + 2, y + gdi::dialog_font_height(), kFace);
  draw_label(s, text_x, y, text_width + 1, c.text, SS_LEFT, false, true, kWidgetText);
}

}  // namespace

void paint_button(const Control& c, gdi::Surface& s, int x, int y, bool focused, bool default_look) {
  if (is_group_box(c)) {
    paint_group_box(c, s, x, y);
    return;
  }
  const int width = c.rect.right - c.rect.left;
  const int height = c.rect.bottom - c.rect.top;
  draw_push_button(s, x, y, x + width, y + height, c.pushed, default_look, focused);
  // A pushed label moves one pixel right and down, with the sunk face.
  const int shift = c.pushed ? 1 : 0;
  const int text_y = y + (height - gdi::dialog_font_height()) / 2 + shift;
  draw_label(s, x + shift, text_y, width, c.text, SS_CENTER, false, true, kWidgetText);
}

LRESULT CALLBACK button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = find_control(window);
  if (control == nullptr) {
    return 0;
  }
  LRESULT result = 0;
  // Text messages come first, for group boxes too; a new text repaints the dialog.
  if (text_message(*control, message, wParam, lParam, result)) {
    if (message == WM_SETTEXT) {
      redraw_of(window);
    }
    return result;
  }
  if (is_group_box(*control)) {
    // A group box takes no keys or mouse: it reports itself as static and ignores everything else.
    return message == WM_GETDLGCODE ? DLGC_STATIC : 0;
  }
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_BUTTON |
             ((control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
      SetFocus(window);
      // The control is looked up again, because SetFocus sends WM_KILLFOCUS and WM_SETFOCUS, whose
      // handlers can change the registry.
      if ((control = find_control(window)) != nullptr) {
        control->mouse_held = true;
        set_pushed(*control, true);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (control->mouse_held) {
        // While the button is held it follows the pointer: pushed over the button, raised off it.
        set_pushed(*control, inside(*control, lParam));
      }
      return 0;
    case WM_LBUTTONUP:
      if (control->mouse_held) {
        control->mouse_held = false;
        // Let go outside the button, the press is cancelled.
        release(window, control->pushed && inside(*control, lParam));
      }
      return 0;
    case WM_KEYDOWN:
      // Space does nothing while the mouse holds the button, so the two presses never overlap.
      if (wParam == VK_SPACE && !control->mouse_held) {
        control->space_held = true;
        set_pushed(*control, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && control->space_held) {
        control->space_held = false;
        release(window, true);
      }
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus drops both holds and raises the button, with no click.
      control->space_held = false;
      control->mouse_held = false;
      set_pushed(*control, false);
      return 0;
    case BM_CLICK:
      SetFocus(window);
      if ((control = find_control(window)) != nullptr) {
        // Notifies at once, without showing the pushed look.
        notify_dialog(*control, BN_CLICKED);
      }
      return 0;
    case BM_SETSTATE:
      set_pushed(*control, wParam != 0);
      return 0;
    case BM_GETSTATE:
      // Only the pushed bit is reported; other state bits read as 0.
      return control->pushed ? BST_PUSHED : 0;
    case BM_SETSTYLE:
      // Replaces the low 16 bits (the button type) and keeps the high window-style bits such as
      // WS_VISIBLE; a nonzero lParam repaints.
      control->style = (control->style & ~0xFFFFu) | LOWORD(wParam);
      if (lParam != 0) {
        redraw_of(window);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace brixel::user
