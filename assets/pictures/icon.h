// The game's icon: four of the board's spheres on a small white board, at any size a desktop asks for.
#pragma once

#include "assets/common/png.h"

namespace brixel::assets {

// A square icon of `size` pixels with a transparent surround, drawn afresh at that size (not scaled), so the
// small ones stay sharp.
RgbaImage draw_icon(int size);

}  // namespace brixel::assets
