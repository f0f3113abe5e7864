// Choosing the whole-number factor a window is shown at, from the user's setting and the desktop's; no
// display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brixel::sdl {

// What the desktop tells about the screen; an absent value is one nobody reported.
struct ScaleInputs {
  const char* brixel_scale = nullptr;  // BRIXEL_SCALE
  const char* gdk_scale = nullptr;     // GDK_SCALE
  std::optional<std::string> xft_dpi;  // the X resource Xft.dpi
  std::optional<float> display_dpi;    // the display's DPI as SDL measures it, when it can be believed
  int window_width = 0;                // the window at factor 1
  int window_height = 0;
  int screen_width = 0;  // the usable part of the screen; 0 when unknown
  int screen_height = 0;
};

struct ScaleChoice {
  int factor = 1;
  // For standard error: one line per value that was set but made no sense and was passed over, and one when
  // the factor BRIXEL_SCALE asked for does not fit the screen, saying what is used instead.
  std::string warnings;
};

constexpr int kMaxScale = 4;

// BRIXEL_SCALE (1 to 4) when set, else GDK_SCALE, else Xft.dpi (144 and up gives 2, 240 and up 3), else the
// display's DPI on the same steps, else 1; then the largest factor up to that whose window fits the screen.
ScaleChoice choose_scale(const ScaleInputs& in);

}  // namespace brixel::sdl

namespace brixel::sdl {

// Where a scene of a fixed size sits on a window surface the desktop may have made larger than asked (a
// tiling window manager fills its tile): the largest whole-number factor up to kMaxScale that fits, at least
// 1, and the scene centred. A surface smaller than the scene keeps the scene's top-left corner (and its menu
// bar) in sight.
struct SceneLayout {
  int scale = 1;
  int left = 0;  // surface pixels from the surface's edge to the scene's
  int top = 0;
  bool operator==(const SceneLayout&) const = default;
};
SceneLayout fit_scene(int scene_width, int scene_height, int surface_width, int surface_height);

// Shows `width` x `height` pixels `factor` times larger, each one a factor x factor block (nearest neighbour,
// so edges stay sharp), into a target of at least width * factor by height * factor pixels. Strides are in
// pixels.
void enlarge_pixels(const std::uint32_t* from, int width, int height, int from_stride, std::uint32_t* to,
                    int to_stride, int factor);

}  // namespace brixel::sdl
