// How the menu bar and its pop-ups look: the classic grey face, navy selection, 3D borders, their layout.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/resources/resources.h"
#include "platform/user/menu_label.h"
#include "platform/user/widget_paint.h"

namespace brixel::user {

using MenuItems = std::span<const resources::MenuItem>;

constexpr std::uint32_t kMenuFace = kFace;

// One item of the bar, at x from left (inclusive) to right (exclusive) of the strip.
struct BarSlot {
  int left = 0;
  int right = 0;
  MenuLabel label;
};

std::vector<BarSlot> lay_out_bar(MenuItems items);
// The bar item under x, or -1.
int bar_slot_at(const std::vector<BarSlot>& slots, int x);
// The whole strip: grey face, item texts, the highlighted item (or -1) in the selection colour.
void paint_bar(gdi::Surface& strip, const std::vector<BarSlot>& slots, MenuItems items, int highlighted);

// A pop-up's size and where each item lies, in the pop-up's own coordinates.
struct PopupLayout {
  int width = 0;
  int height = 0;
  std::vector<MenuLabel> labels;
  std::vector<int> tops;  // top of each item; item i ends at tops[i + 1] (or the bottom border)
  std::vector<int> bottoms;
};

// The border around a pop-up's items, for lining a submenu up with the item that opens it.
constexpr int kPopupBorder = 3;

PopupLayout lay_out_popup(MenuItems items);
// The item under (x, y) in pop-up coordinates, or -1 (the border, or outside).
int popup_item_at(const PopupLayout& layout, int x, int y);
// Draws the whole pop-up into `surface`, which is layout.width x layout.height.
void paint_popup(gdi::Surface& surface, const PopupLayout& layout, MenuItems items, int highlighted);

// Greyed and inactive items can be highlighted but never chosen; separators are passed over.
bool item_enabled(const resources::MenuItem& item);
// Only greyed items are drawn greyed (engraved); an item that is merely disabled looks like any other.
bool item_greyed(const resources::MenuItem& item);

}  // namespace brixel::user
