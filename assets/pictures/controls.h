// The pictures below the board: the two game buttons and the sound icon.
#pragma once

#include <string_view>

#include "assets/common/image.h"
#include "assets/pictures/canvas.h"
#include "assets/pictures/text.h"

namespace brixel::assets {

// A raised button filling width x height, with its caption centred. `pressed` draws it pushed in and
// dimmed, for the button's off picture.
Image draw_button(Lettering& lettering, std::string_view caption, int width, int height, Colour face,
                  bool pressed);
// 48 x 48: a loudspeaker sending out sound waves, or (sound_on false) the same speaker struck through.
Image draw_sound_icon(bool sound_on);

}  // namespace brixel::assets
