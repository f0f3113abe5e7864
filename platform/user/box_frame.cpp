// The classic frame, caption bar and push button of the layer's message boxes and dialogs.
#include "platform/user/box_frame.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/font.h"
#include "platform/user/widget_paint.h"

namespace brixel::user {
namespace {

// The caption's gradient; the rest is the shared widget palette.
constexpr std::uint32_t kCaptionLeft = 0x000080;
// Used only as the end points of the caption's gradient; each caption column gets a colour mixed
// between the two by blend, and the caption text is drawn over it.
constexpr std::uint32_t kCaptionRight = 0x1084D0;
constexpr std::uint32_t kCaptionText = 0xFFFFFF;

// Mixes each 8-bit channel on its own, truncating: for a channel going from 0 to 16, step 1 of 2
// gives 0 + 16 * 1 / 2 = 8. Step 0 gives a; std::max keeps steps of 0 from dividing by zero.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int step, int steps) {
  auto channel = [&](int shift) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    return static_cast<std::uint32_t>(ca + (cb - ca) * step / std::max(steps, 1)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// The caption, shortened with "..." when the title bar is too narrow for it.
std::string fit_caption(const std::string& caption, int width) {
  if (gdi::measure_text(caption) <= width) {
    return caption;
  }
  std::string shortened = caption;
  // Drops one character at a time until the text and "..." fit; a bar too narrow even for "..."
  // empties the text and still gets "...".
  while (!shortened.empty() && gdi::measure_text(shortened + "...") > width) {
    shortened.pop_back();
  }
  return shortened + "...";
}

void dotted_rectangle(gdi::Surface& s, int l, int t, int r, int b) {
  // Every other pixel along each edge of the half-open box, so the bottom row is b - 1 and the
  // right column r - 1.
  for (int x = l; x < r; x += 2) {
    fill_box(s, x, t, x + 1, t + 1, kDarkShadow);
    fill_box(s, x, b - 1, x + 1, b, kDarkShadow);
  }
  for (int y = t; y < b; y += 2) {
    fill_box(s, l, y, l + 1, y + 1, kDarkShadow);
    fill_box(s, r - 1, y, r, y + 1, kDarkShadow);
  }
}

}  // namespace

int box_caption_height() {
  return gdi::system_font_height() + 4;
}

void draw_box_frame(gdi::Surface& s, const std::string& caption) {
  const int width = s.width;
  const int height = s.height;
  bevel(s, 0, 0, width, height, kLight, kDarkShadow);
  bevel(s, 1, 1, width - 1, height - 1, kHighlight, kShadow);
  const int bar_left = kBoxBorder;
  const int bar_right = width - kBoxBorder;
  const int bar_height = box_caption_height();
  // One column per x: in a bar 100 wide, column 50 is half way between the two colours. The last
  // column gets step 99 of 100, so it never quite reaches kCaptionRight.
  for (int x = bar_left; x < bar_right; ++x) {
    fill_box(s, x, kBoxBorder, x + 1, kBoxBorder + bar_height,
             blend(kCaptionLeft, kCaptionRight, x - bar_left, bar_right - bar_left));
  }
  // Four pixels of margin on each side of the caption text.
  const std::string shown = fit_caption(caption, bar_right - bar_left - 8);
  // The bar is the font height plus 4, so this puts the text 2 pixels below the bar's top.
  gdi::render_text(s, bar_left + 4, kBoxBorder + (bar_height - gdi::system_font_height()) / 2, shown,
                   kCaptionText, nullptr);
}

void draw_push_button(gdi::Surface& s, int l, int t, int r, int b, bool pushed, bool default_look,
                      bool focused) {
  fill_box(s, l, t, r, b, kFace);
  if (default_look) {
    bevel(s, l, t, r, b, kDarkShadow, kDarkShadow);
    // The black outline takes the outer pixel; the button's own bevel is drawn one pixel inside
    // it.
    ++l, ++t, --r, --b;
  }
  if (pushed) {
    // A pushed face is one flat shadow line instead of the two-line raised edge.
    bevel(s, l, t, r, b, kShadow, kShadow);
  } else {
    bevel(s, l, t, r, b, kHighlight, kDarkShadow);
    bevel(s, l + 1, t + 1, r - 1, b - 1, kLight, kShadow);
  }
  if (focused) {
    // Inset 3 pixels from the face, which is already one pixel smaller on a default button.
    dotted_rectangle(s, l + 3, t + 3, r - 3, b - 3);
  }
}

}  // namespace brixel::user
