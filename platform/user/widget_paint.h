// Drawing the layer's own widgets (menus, message boxes): the classic 3D palette, solid boxes and bevels.
#pragma once

#include <cstdint>

#include "platform/gdi/surface.h"

namespace brixel::user {

// One palette for every widget, so menus and message boxes look like parts of the same desktop.
constexpr std::uint32_t kFace = 0xD4D0C8;
constexpr std::uint32_t kHighlight = 0xFFFFFF;
constexpr std::uint32_t kLight = 0xE8E6E1;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kDarkShadow = 0x404040;
constexpr std::uint32_t kWidgetText = 0x000000;
constexpr std::uint32_t kWindowBackground = 0xFFFFFF;  // edit boxes
constexpr std::uint32_t kEditSelection = 0x0A246A;     // selected text's background, as menus light items
constexpr std::uint32_t kEditSelectionText = 0xFFFFFF;

// Fills [left, right) x [top, bottom), clipped to the surface; marks it dirty.
void fill_box(gdi::Surface& surface, int left, int top, int right, int bottom, std::uint32_t colour);

// A view of [left, right) x [top, bottom) of the surface, cut to the surface; drawing on it changes only that
// part. (left, top) falls at (*origin_x, *origin_y) of the view (negative when cut off). The view's dirty
// flag is its own: the caller marks the surface.
gdi::Surface clipped_view(gdi::Surface& surface, int left, int top, int right, int bottom, int* origin_x,
                          int* origin_y);

// A one-pixel frame just inside the box, top and left in one colour, bottom and right in another: raised or
// sunken depending on which is lighter.
void bevel(gdi::Surface& surface, int left, int top, int right, int bottom, std::uint32_t top_left,
           std::uint32_t bottom_right);

}  // namespace brixel::user
