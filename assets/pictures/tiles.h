// The board's tile pictures: shaded spheres, apples and the flat bevelled squares, each with its mark.
#pragma once

#include "assets/common/image.h"
#include "assets/pictures/canvas.h"

namespace brixel::assets {

// The tiles' lighting: the colour of a surface of colour `base` facing `normal`; `gloss` strengthens the
// highlight.
Colour lit(Colour base, Vec3 normal, float gloss);

// The shape each colour carries, so tiles are told apart by shape and tone as well as by hue.
enum class Emblem { kNone, kHeart, kDiamond, kStar, kRing, kCrescent, kFourDots };

// A mark drawn as part of a tile: its shape, and whether its tone is lighter or darker than the tile.
struct Mark {
  Emblem emblem = Emblem::kNone;
  bool lighter = false;
};

// Signed distance (pixels, negative inside) of an emblem centred at `centre`, about `size` pixels from its
// centre to its outermost point.
float emblem_distance(Emblem emblem, Vec2 p, Vec2 centre, float size);

// 48 x 48: a lit ball with a soft highlight. `gloss` strengthens the highlight (for the silver ball).
Image draw_sphere(Colour base, float gloss, Mark mark = {});
// 48 x 48: a round fruit with a stem and a leaf.
Image draw_apple(Colour base, Mark mark = {});
// 33 x 33: a flat square with a raised bevel, light on the top and left edges, dark on the bottom and right.
Image draw_flat_tile(Colour face, Mark mark = {});

}  // namespace brixel::assets
