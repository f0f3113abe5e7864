// Draws the game buttons and the sound icon in the same light as the tiles.
#include "assets/pictures/controls.h"

#include <cmath>
#include <tuple>

namespace brixel::assets {
namespace {

Colour desaturate(Colour c, float amount) {
  const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return mix(c, Colour{grey, grey, grey}, amount);
}

// Lays the caption's ink centred on (cx, cy), with a one-pixel shadow below it for depth.
void letter(Canvas& canvas, const TextMask& mask, float cx, float cy, Colour ink, Colour shade) {
  const int left = static_cast<int>(std::lround(cx - mask.width / 2.0f));
  const int top = static_cast<int>(std::lround(cy - mask.height / 2.0f));
  for (const auto& [dx, dy, colour, strength] :
       {std::tuple{0, 1, shade, 0.55f}, std::tuple{0, 0, ink, 1.0f}}) {
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        const float alpha = mask.coverage[static_cast<std::size_t>(y * mask.width + x)] / 255.0f;
        if (alpha > 0)
          canvas.blend(left + x + dx, top + y + dy, colour, alpha * strength);
      }
    }
  }
}

}  // namespace

Image draw_button(Lettering& lettering, std::string_view caption, int width, int height, Colour face,
                  bool pressed) {
  Canvas canvas(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  constexpr float kRound = 6.0f;
  const Colour body = pressed ? desaturate(scale(face, 0.85f), 0.55f) : face;
  const Colour rim = scale(body, 0.45f);
  auto outline = [&](Vec2 p) { return rounded_box(p, {0, 0}, {w, h}, kRound); };
  auto inner = [&](Vec2 p) { return rounded_box(p, {1.2f, 1.2f}, {w - 1.2f, h - 1.2f}, kRound - 1.2f); };
  canvas.fill_flat(outline, rim);
  // Raised: lit from above, so the face runs light to dark; pressed in, the light falls the other way.
  canvas.fill(inner, [&](Vec2 p) {
    const float t = p.y / h;
    const Colour top = mix(body, kWhite, 0.35f), bottom = scale(body, 0.82f);
    return pressed ? mix(scale(body, 0.8f), mix(body, kWhite, 0.1f), t) : mix(top, bottom, t);
  });
  // A glassy band over the upper half of a raised button.
  if (!pressed) {
    auto gloss = [&](Vec2 p) { return rounded_box(p, {3, 2.5f}, {w - 3, h * 0.5f}, kRound - 2.5f); };
    canvas.fill(
        gloss, [&](Vec2 p) { return mix(kWhite, body, p.y / (h * 0.5f)); }, 0.35f);
  }
  // Bevel lines just inside the rim: light above, dark below (swapped when pressed).
  const Colour highlight = mix(body, kWhite, 0.7f), lowlight = scale(body, 0.6f);
  auto top_line = [&](Vec2 p) { return segment(p, {kRound, 2.0f}, {w - kRound, 2.0f}, 1.0f); };
  auto bottom_line = [&](Vec2 p) { return segment(p, {kRound, h - 2.0f}, {w - kRound, h - 2.0f}, 1.0f); };
  canvas.fill_flat(top_line, pressed ? lowlight : highlight, 0.8f);
  canvas.fill_flat(bottom_line, pressed ? highlight : lowlight, 0.6f);

  const int size = lettering.fitting_size(caption, width - 12, height - 14, 14);
  if (size > 0) {
    const TextMask mask = lettering.render(caption, size);
    const float shift = pressed ? 1.0f : 0.0f;  // a pushed-in button's caption sinks with it
    const Colour ink = pressed ? mix(body, kWhite, 0.55f) : kWhite;
    letter(canvas, mask, w / 2 + shift, h / 2 + shift, ink, scale(body, 0.4f));
  }
  return canvas.to_image();
}

Image draw_sound_icon(bool sound_on) {
  Canvas canvas(48, 48);
  const Vec2 centre{24, 24};
  // A round plate makes the icon read as a button next to the others.
  const Colour plate = sound_on ? rgb8(222, 234, 248) : rgb8(234, 234, 236);
  canvas.shadow(
      [&](Vec2 p) {
        return circle(p, centre + Vec2{0.8f, 1.4f}, 22.0f);
      },
      rgb8(70, 70, 80), 0.3f, 2.5f);
  canvas.fill_flat([&](Vec2 p) { return circle(p, centre, 22.5f); },
                   sound_on ? rgb8(120, 150, 190) : rgb8(160, 160, 166));
  canvas.fill([&](Vec2 p) { return circle(p, centre, 21.3f); },
              [&](Vec2 p) { return mix(mix(plate, kWhite, 0.6f), scale(plate, 0.9f), p.y / 48.0f); });

  const Colour metal = sound_on ? rgb8(44, 56, 74) : rgb8(96, 98, 104);
  auto speaker = [](Vec2 p) {
    const float box = rounded_box(p, {9.5f, 18.5f}, {17.5f, 29.5f}, 1.5f);
    const float cone =
        convex_polygon(p, {{16.5f, 18.5f}, {26.0f, 10.0f}, {26.0f, 38.0f}, {16.5f, 29.5f}}) - 0.6f;
    return unite(box, cone);
  };
  canvas.fill(speaker, [&](Vec2 p) {
    return mix(mix(metal, kWhite, 0.25f), metal, std::clamp((p.y - 10.0f) / 28.0f, 0.0f, 1.0f));
  });

  const Colour wave = sound_on ? rgb8(30, 110, 220) : rgb8(170, 172, 178);
  const Vec2 mouth{25.0f, 24.0f};
  for (const float radius : {6.5f, 11.5f, 16.5f}) {
    canvas.fill_flat([&](Vec2 p) { return arc(p, mouth, radius, 0.78f, 2.6f); }, wave);
  }
  if (!sound_on) {
    // The strike-through, with a white edge so it stays readable where it crosses the speaker.
    const Vec2 a{10.0f, 38.0f}, b{38.0f, 10.0f};
    canvas.fill_flat([&](Vec2 p) { return segment(p, a, b, 7.0f); }, kWhite);
    canvas.fill([&](Vec2 p) { return segment(p, a, b, 4.4f); },
                [&](Vec2 p) { return mix(rgb8(236, 60, 50), rgb8(190, 30, 30), p.y / 48.0f); });
  }
  return canvas.to_image();
}

}  // namespace brixel::assets
