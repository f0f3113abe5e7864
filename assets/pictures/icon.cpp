// Draws the icon in the tiles' own style: the spheres' lighting and shadows on a rounded board.
#include "assets/pictures/icon.h"

#include <cmath>

#include "assets/pictures/canvas.h"
#include "assets/pictures/tiles.h"

namespace brixel::assets {
namespace {

// Laid out on a 256-pixel grid and scaled to the size drawn.
constexpr float kGrid = 256.0f;

void paint(Canvas& canvas) {
  const float k = static_cast<float>(canvas.width()) / kGrid;
  const Vec2 top_left{18 * k, 18 * k};
  const Vec2 bottom_right{238 * k, 238 * k};
  const float corner = 40 * k;
  auto board = [&](Vec2 p) { return rounded_box(p, top_left, bottom_right, corner); };
  canvas.shadow(
      [&](Vec2 p) {
        return board(p - Vec2{0, 5 * k});
      },
      rgb8(40, 40, 52), 0.45f, std::max(1.0f, 9 * k));
  // A grey rim keeps the white board visible on a light panel; it never gets thinner than one pixel.
  canvas.fill_flat(board, rgb8(150, 156, 172));
  const float rim = std::max(1.0f, 6 * k);
  canvas.fill([&](Vec2 p) { return board(p) + rim; },
              [&](Vec2 p) {
                return mix(kWhite, rgb8(222, 226, 236), std::clamp(p.y / canvas.height(), 0.0f, 1.0f));
              });

  // Red and blue on top, yellow and green below: the four colours of a first level's board and one more.
  struct Ball {
    Vec2 centre;
    Colour base;
  };
  const Ball balls[] = {{{80, 80}, rgb8(226, 46, 36)},
                        {{176, 80}, rgb8(30, 52, 192)},
                        {{80, 176}, rgb8(250, 212, 36)},
                        {{176, 176}, rgb8(60, 194, 72)}};
  const float radius = 42 * k;
  for (const Ball& ball : balls) {
    const Vec2 centre = ball.centre * k;
    canvas.shadow(
        [&](Vec2 p) {
          return circle(p, centre + Vec2{2.5f * k, 4 * k}, radius - k);
        },
        rgb8(70, 70, 80), 0.35f, std::max(1.0f, 6 * k));
    canvas.fill([&](Vec2 p) { return circle(p, centre, radius); },
                [&](Vec2 p) {
                  const Vec2 d = (p - centre) * (1.0f / radius);
                  const float z = std::sqrt(std::max(0.0f, 1.0f - dot(d, d)));
                  return lit(ball.base, normalize(Vec3{d.x, d.y, z + 1e-4f}), 0);
                });
  }
}

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RgbaImage draw_icon(int size) {
  // The canvas has no alpha; drawing the same icon over black and over white recovers it: a pixel of opacity
  // a over black is a * colour, over white a * colour + (1 - a).
  Canvas on_black(size, size, kBlack);
  Canvas on_white(size, size, kWhite);
  paint(on_black);
  paint(on_white);
  RgbaImage icon{size, size, {}};
  icon.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Colour b = on_black.at(x, y);
      const Colour w = on_white.at(x, y);
      const float alpha = std::clamp(1.0f - ((w.r - b.r) + (w.g - b.g) + (w.b - b.b)) / 3.0f, 0.0f, 1.0f);
      const float unmix = alpha > 1e-4f ? 1.0f / alpha : 0.0f;
      icon.rgba.insert(icon.rgba.end(),
                       {byte(b.r * unmix), byte(b.g * unmix), byte(b.b * unmix), byte(alpha)});
    }
  }
  return icon;
}

}  // namespace brixel::assets
