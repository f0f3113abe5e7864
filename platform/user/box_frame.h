// The classic look shared by the layer's boxes (message boxes, dialogs): raised frame, shaded caption bar,
// push buttons.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace brixel::user {

// Two bevel lines and one line of face around a box.
constexpr int kBoxBorder = 3;

// The caption bar's height: the system font's cell and two pixels above and below.
int box_caption_height();

// Draws the frame around the whole surface and the caption bar below its top border, the caption in the
// system font, shortened with "..." when the bar is too narrow.
void draw_box_frame(gdi::Surface& surface, const std::string& caption);

// A push button's face over [left, right) x [top, bottom): raised, or sunk while pushed; a black outline as
// the default button; a dotted focus rectangle inside when it has the keyboard focus. The label is the
// caller's, drawn one pixel right and down while pushed.
void draw_push_button(gdi::Surface& surface, int left, int top, int right, int bottom, bool pushed,
                      bool default_look, bool focused);

}  // namespace brixel::user
