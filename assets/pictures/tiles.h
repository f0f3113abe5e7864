// The board's tile pictures: shaded spheres, apples and the flat bevelled squares.
#pragma once

#include "assets/common/image.h"
#include "assets/pictures/canvas.h"

namespace brixel::assets {

// The tiles' lighting: the colour of a surface of colour `base` facing `normal`; `gloss` strengthens the
// highlight.
Colour lit(Colour base, Vec3 normal, float gloss);

// 48 x 48: a lit ball with a soft highlight. `gloss` strengthens the highlight (for the silver ball).
Image draw_sphere(Colour base, float gloss);
// 48 x 48: a round fruit with a stem and a leaf.
Image draw_apple(Colour base);
// 33 x 33: a flat square with a raised bevel, light on the top and left edges, dark on the bottom and right.
Image draw_flat_tile(Colour face);

}  // namespace brixel::assets
