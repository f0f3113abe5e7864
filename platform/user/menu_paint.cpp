// Drawing the menu bar and its pop-ups the way classic desktop menus look, and laying them out.
#include "platform/user/menu_paint.h"

#include <algorithm>

#include "platform/gdi/font.h"
#include "platform/user/menu_tree.h"
#include "platform/user/widget_paint.h"

namespace brixel::user {
namespace {

// The selection colour; the 3D colours are the shared widget palette.
constexpr std::uint32_t kSelection = 0x0A246A;
constexpr std::uint32_t kSelectionText = 0xFFFFFF;
constexpr std::uint32_t kText = kWidgetText;

constexpr int kBarPadding = 7;    // each side of a bar item's text
constexpr int kBarLeft = 1;       // the first bar item starts just off the window's edge
constexpr int kGutter = 19;       // left of a pop-up's texts, where check marks go
constexpr int kArrowColumn = 26;  // right of a pop-up's texts, where submenu arrows go
constexpr int kShortcutGap = 24;  // between the longest text and the right-aligned column
constexpr int kSeparatorHeight = 9;
constexpr int kMinPopupWidth = 80;

int text_height() {
  return gdi::menu_font_height();
}

int item_height() {
  return text_height() + 4;
}

// A text with its mnemonic letter underlined, as every menu shows it (there are no hidden-cue settings).
void draw_label_text(gdi::Surface& s, int x, int y, const std::string& text, int underline,
                     std::uint32_t colour) {
  gdi::render_menu_text(s, x, y, text, colour, nullptr);
  if (underline >= 0 && underline < static_cast<int>(text.size())) {
    const int from = x + gdi::measure_menu_text(std::string_view(text).substr(0, underline));
    const int width = gdi::measure_menu_text(std::string_view(text).substr(underline, 1));
    // One pixel under the baseline.
    const int line = y + gdi::menu_font_ascent() + 1;
    fill_box(s, from, line, from + std::max(width, 1), line + 1, colour);
  }
}

// Greyed text is engraved: a white copy one pixel down and right, the grey text over it.
void draw_greyed(gdi::Surface& s, int x, int y, const std::string& text, int underline) {
  draw_label_text(s, x + 1, y + 1, text, underline, kHighlight);
  draw_label_text(s, x, y, text, underline, kShadow);
}

// A solid triangle pointing right, centred on (x, middle): the mark of an item that opens a submenu.
void draw_arrow(gdi::Surface& s, int x, int middle, std::uint32_t colour) {
  for (int column = 0; column < 4; ++column) {
    fill_box(s, x + column, middle - 3 + column, x + column + 1, middle + 4 - column, colour);
  }
}

// A tick in the gutter for a checked item.
void draw_check(gdi::Surface& s, int x, int middle, std::uint32_t colour) {
  const int ys[] = {2, 3, 4, 3, 2, 1, 0};
  for (int column = 0; column < 7; ++column) {
    const int top = middle - 2 + ys[column] - 1;
    fill_box(s, x + column, top, x + column + 1, top + 3, colour);
  }
}

// A round dot in the gutter for a checked radio item: 6 x 6 with its corners cut, centred where the tick's
// middle is, whole pixels so it stays crisp when the window is scaled.
void draw_radio_dot(gdi::Surface& s, int x, int middle, std::uint32_t colour) {
  const int top = middle - 3;
  fill_box(s, x + 1, top, x + 5, top + 6, colour);
  fill_box(s, x, top + 1, x + 6, top + 5, colour);
}

}  // namespace

bool item_enabled(const resources::MenuItem& item) {
  return !item.is_separator() && (item.flags & (resources::kMenuGrayed | resources::kMenuInactive)) == 0;
}

bool item_greyed(const resources::MenuItem& item) {
  return !item.is_separator() && (item.flags & resources::kMenuGrayed) != 0;
}

std::vector<BarSlot> lay_out_bar(MenuItems items) {
  std::vector<BarSlot> slots;
  int x = kBarLeft;
  for (const resources::MenuItem& item : items) {
    BarSlot slot;
    slot.label = parse_menu_label(item.text);
    slot.left = x;
    slot.right = x + gdi::measure_menu_text(slot.label.text) + 2 * kBarPadding;
    x = slot.right;
    slots.push_back(std::move(slot));
  }
  return slots;
}

int bar_slot_at(const std::vector<BarSlot>& slots, int x) {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (x >= slots[i].left && x < slots[i].right) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void paint_bar(gdi::Surface& strip, const std::vector<BarSlot>& slots, MenuItems items, int highlighted) {
  fill_box(strip, 0, 0, strip.width, strip.height, kMenuFace);
  const int text_top = (strip.height - text_height()) / 2;
  for (size_t i = 0; i < slots.size() && i < items.size(); ++i) {
    const BarSlot& slot = slots[i];
    const bool lit = static_cast<int>(i) == highlighted;
    if (lit) {
      fill_box(strip, slot.left, 1, slot.right, strip.height - 1, kSelection);
    }
    const int x = slot.left + kBarPadding;
    if (item_greyed(items[i])) {
      draw_greyed(strip, x, text_top, slot.label.text, slot.label.underline);
    } else {
      draw_label_text(strip, x, text_top, slot.label.text, slot.label.underline,
                      lit ? kSelectionText : kText);
    }
  }
}

PopupLayout lay_out_popup(MenuItems items) {
  PopupLayout layout;
  int text_width = 0;
  int shortcut_width = 0;
  int y = kPopupBorder;
  for (const resources::MenuItem& item : items) {
    MenuLabel label = parse_menu_label(item.text);
    text_width = std::max(text_width, gdi::measure_menu_text(label.text));
    if (!label.shortcut.empty()) {
      shortcut_width = std::max(shortcut_width, gdi::measure_menu_text(label.shortcut));
    }
    layout.tops.push_back(y);
    y += item.is_separator() ? kSeparatorHeight : item_height();
    layout.bottoms.push_back(y);
    layout.labels.push_back(std::move(label));
  }
  const int shortcut_column = shortcut_width > 0 ? kShortcutGap + shortcut_width : 0;
  layout.width =
      std::max(kMinPopupWidth, 2 * kPopupBorder + kGutter + text_width + shortcut_column + kArrowColumn);
  layout.height = y + kPopupBorder;
  return layout;
}

int popup_item_at(const PopupLayout& layout, int x, int y) {
  if (x < kPopupBorder || x >= layout.width - kPopupBorder) {
    return -1;
  }
  for (size_t i = 0; i < layout.tops.size(); ++i) {
    if (y >= layout.tops[i] && y < layout.bottoms[i]) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void paint_popup(gdi::Surface& s, const PopupLayout& layout, MenuItems items, int highlighted) {
  const int w = layout.width;
  const int h = layout.height;
  fill_box(s, 0, 0, w, h, kMenuFace);
  // Raised 3D frame: face and white on the top and left, dark grey and grey on the bottom and right.
  fill_box(s, 0, 0, w, 1, kMenuFace);
  fill_box(s, 0, 0, 1, h, kMenuFace);
  fill_box(s, 0, h - 1, w, h, kDarkShadow);
  fill_box(s, w - 1, 0, w, h, kDarkShadow);
  fill_box(s, 1, 1, w - 1, 2, kHighlight);
  fill_box(s, 1, 1, 2, h - 1, kHighlight);
  fill_box(s, 1, h - 2, w - 1, h - 1, kShadow);
  fill_box(s, w - 2, 1, w - 1, h - 1, kShadow);

  const int inner_left = kPopupBorder;
  const int inner_right = w - kPopupBorder;
  for (size_t i = 0; i < items.size() && i < layout.tops.size(); ++i) {
    const resources::MenuItem& item = items[i];
    const int top = layout.tops[i];
    const int bottom = layout.bottoms[i];
    if (item.is_separator()) {
      const int middle = (top + bottom) / 2;
      fill_box(s, inner_left + 1, middle - 1, inner_right - 1, middle, kShadow);
      fill_box(s, inner_left + 1, middle, inner_right - 1, middle + 1, kHighlight);
      continue;
    }
    const bool lit = static_cast<int>(i) == highlighted;
    if (lit) {
      fill_box(s, inner_left, top, inner_right, bottom, kSelection);
    }
    const MenuLabel& label = layout.labels[i];
    const std::uint32_t colour = lit ? kSelectionText : kText;
    const int text_top = top + (bottom - top - text_height()) / 2;
    const int text_left = inner_left + kGutter;
    const int shortcut_right = inner_right - kArrowColumn;
    const int middle = (top + bottom) / 2;
    if (item_greyed(item)) {
      // Greyed text stays grey on the selection too, so it reads as not choosable.
      if (lit) {
        draw_label_text(s, text_left, text_top, label.text, label.underline, kShadow);
      } else {
        draw_greyed(s, text_left, text_top, label.text, label.underline);
      }
    } else {
      draw_label_text(s, text_left, text_top, label.text, label.underline, colour);
    }
    if (!label.shortcut.empty()) {
      const int x = shortcut_right - gdi::measure_menu_text(label.shortcut);
      if (item_greyed(item) && !lit) {
        draw_greyed(s, x, text_top, label.shortcut, -1);
      } else {
        draw_label_text(s, x, text_top, label.shortcut, -1, item_greyed(item) ? kShadow : colour);
      }
    }
    if ((item.flags & resources::kMenuChecked) != 0) {
      const std::uint32_t mark = item_greyed(item) ? kShadow : colour;
      if ((item.flags & kMenuRadioCheck) != 0) {
        draw_radio_dot(s, inner_left + 6, middle, mark);
      } else {
        draw_check(s, inner_left + 6, middle, mark);
      }
    }
    if (item.is_popup()) {
      draw_arrow(s, inner_right - 13, middle, colour);
    }
  }
}

}  // namespace brixel::user
