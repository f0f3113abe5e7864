// Draws the tiles of the three sets; each tile stands clear of its neighbours on the white board.
#include "assets/pictures/tiles.h"

namespace brixel::assets {
namespace {

constexpr int kCell = 48;
constexpr int kFlatCell = 33;
// Shares of a colour left unshaded: marks stay legible all over their tile, and an apple keeps its colour
// in its shadowed half.
constexpr float kMarkFlat = 0.5f;
constexpr float kAppleFlat = 0.55f;

// Light from the upper left and somewhat in front, as players expect on a desktop.
const Vec3 kLight = normalize(Vec3{-0.5f, -0.62f, 0.6f});
const Vec3 kHalfway = normalize(Vec3{kLight.x, kLight.y, kLight.z + 1.0f});

}  // namespace

// Diffuse light with a little ambient, a soft broad sheen and a small sharp highlight.
Colour lit(Colour base, Vec3 n, float gloss) {
  const float diffuse = std::max(0.0f, dot(n, kLight));
  // Light bounced back from the board brightens the lower right rim a little, so the ball keeps its shape.
  const float bounce = std::max(0.0f, dot(n, normalize(Vec3{0.55f, 0.7f, 0.2f})));
  const float light = 0.38f + 0.72f * diffuse + 0.16f * bounce;
  // Shadows deepen the hue rather than greying it (a yellow ball darkens to amber, not olive): squaring each
  // channel keeps the strong ones and drops the weak.
  const Colour deep = scale(Colour{base.r * base.r, base.g * base.g, base.b * base.b}, 0.62f);
  Colour c = light < 1.0f ? mix(deep, base, (light - 0.38f) / 0.62f) : scale(base, light);
  const float facing = std::max(0.0f, dot(n, kHalfway));
  const float sheen = std::pow(facing, 9.0f) * (0.18f + 0.2f * gloss);
  const float spot = std::pow(facing, 60.0f) * (0.7f + 0.3f * gloss);
  c = mix(c, kWhite, std::clamp(sheen + spot, 0.0f, 1.0f));
  return c;
}

namespace {

// The tone a mark is drawn in: a pale tint of a dark tile, a deep shade of a light one.
Colour mark_tone(Colour base, const Mark& mark) {
  return mark.lighter ? mix(base, kWhite, 0.9f)
                      : mix(Colour{base.r * base.r, base.g * base.g, base.b * base.b}, kBlack, 0.75f);
}

// Signed distance to a closed outline that may be concave (its corners in order, either way round): the
// nearest edge gives the distance, crossings of a ray give the side.
float outline_distance(Vec2 p, const std::vector<Vec2>& corners) {
  float nearest = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vec2 a = corners[j], b = corners[i];
    const Vec2 edge = b - a;
    const float along = std::clamp(dot(p - a, edge) / dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, length(p - (a + edge * along)));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * edge.x)
      inside = !inside;
  }
  return inside ? -nearest : nearest;
}

}  // namespace

float emblem_distance(Emblem emblem, Vec2 p, Vec2 c, float s) {
  auto at = [&](float x, float y) { return Vec2{c.x + x * s, c.y + y * s}; };
  switch (emblem) {
    case Emblem::kNone:
      return 1e9f;
    case Emblem::kHeart: {
      // Two round lobes over a point, traced as one outline: pieces joined with `unite` meet where both are
      // barely inside, and the edge fade then shows the join as a seam down the middle.
      constexpr float kPi = 3.14159265f;
      std::vector<Vec2> outline;
      for (int k = 0; k < 96; ++k) {
        const float t = 2 * kPi * k / 96;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back(at(x / 16 * 0.95f, 0.075f - (y + 2.5f) / 14.5f * 0.875f));
      }
      return outline_distance(p, outline);
    }
    case Emblem::kDiamond:
      return convex_polygon(p, {at(0, -1), at(0.72f, 0), at(0, 1), at(-0.72f, 0)});
    case Emblem::kStar: {
      // Five points around a pentagon, corners listed clockwise on screen.
      constexpr float kPi = 3.14159265f;
      auto corner = [&](int k, float radius) {
        const float angle = -kPi / 2 + k * kPi / 5;
        return at(radius * std::cos(angle), radius * std::sin(angle));
      };
      // One outline of ten corners, not points and a core joined edge to edge (which showed the joins).
      std::vector<Vec2> outline;
      for (int k = 0; k < 10; ++k)
        outline.push_back(corner(k, k % 2 == 0 ? 1.0f : 0.45f));
      return outline_distance(p, outline);
    }
    case Emblem::kRing:
      return std::abs(circle(p, c, 0.7f * s)) - 0.22f * s;
    case Emblem::kCrescent:
      return subtract(circle(p, at(-0.1f, 0.05f), 0.85f * s), circle(p, at(0.3f, -0.25f), 0.7f * s));
    case Emblem::kFourDots:
      // Four pips, as on a die, leaving the middle bare.
      return unite(unite(circle(p, at(-0.55f, -0.55f), 0.4f * s), circle(p, at(0.55f, -0.55f), 0.4f * s)),
                   unite(circle(p, at(-0.55f, 0.55f), 0.4f * s), circle(p, at(0.55f, 0.55f), 0.4f * s)));
  }
  return 1e9f;
}

Image draw_sphere(Colour base, float gloss, Mark mark) {
  Canvas canvas(kCell, kCell);
  const Vec2 centre{24.0f, 23.5f};
  constexpr float kRadius = 21.0f;
  auto ball = [&](Vec2 p) { return circle(p, centre, kRadius); };
  canvas.shadow(
      [&](Vec2 p) {
        return circle(p, centre + Vec2{1.2f, 2.0f}, kRadius - 0.5f);
      },
      rgb8(70, 70, 80), 0.35f, 3.0f);
  // `flat` keeps that share of the colour unshaded.
  auto shade = [&](Colour colour, float flat) {
    return [&, colour, flat](Vec2 p) {
      const Vec2 d = (p - centre) * (1.0f / kRadius);
      const float z = std::sqrt(std::max(0.0f, 1.0f - dot(d, d)));
      return mix(lit(colour, normalize(Vec3{d.x, d.y, z + 1e-4f}), gloss), colour, flat);
    };
  };
  canvas.fill(ball, shade(base, 0.0f));
  // The emblem is printed on the ball, lit with it but kept clear in the ball's shadowed half.
  canvas.fill(
      [&](Vec2 p) { return intersect(emblem_distance(mark.emblem, p, centre, 15.5f), ball(p) + 1.0f); },
      shade(mark_tone(base, mark), kMarkFlat));
  return canvas.to_image();
}

Image draw_apple(Colour base, Mark mark) {
  Canvas canvas(kCell, kCell);
  // Two overlapping lobes make the wide shoulders; a dimple on top holds the stem, a small one marks the
  // base.
  auto body = [](Vec2 p) {
    // Drawn a little larger than its outline's numbers, about the middle of the fruit, to fill the cell.
    constexpr float kGrow = 1.1f;
    const Vec2 middle{24.0f, 28.0f};
    p = middle + (p - middle) * (1.0f / kGrow);
    float d = smooth_unite(circle(p, {18.0f, 24.5f}, 13.5f), circle(p, {30.0f, 24.5f}, 13.5f), 5.0f);
    d = smooth_unite(d, circle(p, {24.0f, 27.5f}, 16.5f), 4.0f);
    d = smooth_subtract(d, circle(p, {24.0f, 8.6f}, 4.6f), 4.0f);
    d = smooth_subtract(d, circle(p, {24.0f, 46.4f}, 2.6f), 2.0f);
    return d * kGrow;
  };
  auto stem = [](Vec2 p) {
    return unite(segment(p, {23.6f, 15.0f}, {24.4f, 9.0f}, 2.6f),
                 segment(p, {24.4f, 9.0f}, {26.4f, 4.2f}, 2.4f));
  };
  // The leaf is a lens: the overlap of two circles, leaning up and to the right from the stem.
  auto leaf = [](Vec2 p) {
    return intersect(circle(p, {29.5f, 13.0f}, 8.5f), circle(p, {34.5f, 2.0f}, 8.5f)) - 0.2f;
  };

  canvas.shadow([&](Vec2 p) { return body(p - Vec2{1.2f, 1.8f}); }, rgb8(70, 70, 80), 0.33f, 3.0f);
  canvas.fill(stem, [](Vec2 p) {
    return mix(rgb8(120, 78, 40), rgb8(72, 44, 22), std::clamp((p.x - 23.0f) / 3.0f, 0.0f, 1.0f));
  });
  auto shade = [&](Colour colour, float flat) {
    return [&, colour, flat](Vec2 p) {
      // The fruit is shaded as one round body; only close to the outline does the outline's own slope take
      // over, so the two lobes never show a seam between them.
      const Vec2 d{(p.x - 24.0f) / 22.0f, (p.y - 27.0f) / 20.0f};
      const Vec3 round = normalize(Vec3{d.x, d.y, std::sqrt(std::max(0.08f, 1.0f - dot(d, d)))});
      const Vec3 edge = cushion_normal(body, p, 6.0f);
      const float near_edge = std::clamp(1.0f + body(p) / 4.0f, 0.0f, 1.0f);
      const Vec3 n =
          normalize(Vec3{round.x + (edge.x - round.x) * near_edge, round.y + (edge.y - round.y) * near_edge,
                         round.z + (edge.z - round.z) * near_edge});
      // A faint shading where the shoulders meet under the stem, as on a real fruit.
      const float crease =
          std::exp(-std::pow((p.x - 24.0f) / 2.2f, 2.0f)) * std::clamp((22.0f - p.y) / 10.0f, 0.0f, 1.0f);
      Colour c = mix(lit(colour, n, 0.2f), colour, flat);
      return mix(c, scale(colour, 0.55f), 0.35f * crease);
    };
  };
  // A soft fill light keeps the colour in the shadowed half, where dark fruits would merge.
  canvas.fill(body, shade(base, kAppleFlat));
  // The mark sits on the fruit's cheek like a grower's sticker, shaded with the fruit.
  canvas.fill(
      [&](Vec2 p) {
        return intersect(emblem_distance(mark.emblem, p, {24.0f, 29.0f}, 15.0f), body(p) + 1.5f);
      },
      shade(mark_tone(base, mark), kMarkFlat));
  const Colour leaf_green = rgb8(62, 150, 44);
  canvas.fill(leaf, [&](Vec2 p) {
    // Lighter towards the tip, with a darker midrib from the stem to the tip.
    const Vec2 a{25.0f, 10.5f}, b{38.0f, 4.5f};
    const float along = std::clamp(dot(p - a, b - a) / dot(b - a, b - a), 0.0f, 1.0f);
    Colour c = mix(scale(leaf_green, 0.8f), mix(leaf_green, kWhite, 0.15f), along);
    const float rib = segment(p, a, b, 0.0f);
    return mix(c, scale(leaf_green, 0.55f), 0.6f * std::clamp(1.0f - rib / 0.8f, 0.0f, 1.0f));
  });
  return canvas.to_image();
}

Image draw_flat_tile(Colour face, Mark mark) {
  Canvas canvas(kFlatCell, kFlatCell, face);
  constexpr int kBevel = 3;
  const Colour light = mix(face, kWhite, 0.55f);
  const Colour dark = scale(face, 0.5f);
  for (int y = 0; y < kFlatCell; ++y) {
    for (int x = 0; x < kFlatCell; ++x) {
      const int from_left = x, from_top = y;
      const int from_right = kFlatCell - 1 - x, from_bottom = kFlatCell - 1 - y;
      // The corners where a light edge meets a dark one are split on the diagonal.
      const bool light_edge =
          (from_top < kBevel && from_top <= from_right) || (from_left < kBevel && from_left <= from_bottom);
      const bool dark_edge =
          (from_bottom < kBevel && from_bottom < from_left) || (from_right < kBevel && from_right < from_top);
      if (dark_edge) {
        canvas.blend(x, y, dark, 1.0f);
      } else if (light_edge) {
        canvas.blend(x, y, light, 1.0f);
      }
    }
  }
  // A faint sheen across the face keeps the square from looking dead without breaking its flat look.
  canvas.fill(
      [](Vec2 p) {
        return rounded_box(p, {kBevel, kBevel}, {kFlatCell - kBevel, kFlatCell - kBevel}, 0.0f);
      },
      [&](Vec2 p) { return mix(face, kWhite, 0.12f * std::clamp(1.0f - (p.x + p.y) / 30.0f, 0.0f, 1.0f)); });
  // The mark is set into the face: its upper left wall in shadow, its lower right wall catching the light.
  const Vec2 centre{kFlatCell / 2.0f, kFlatCell / 2.0f};
  constexpr float kSize = 11.0f;
  canvas.fill_flat([&](Vec2 p) { return emblem_distance(mark.emblem, p + Vec2{1, 1}, centre, kSize); }, dark);
  canvas.fill_flat(
      [&](Vec2 p) {
        return emblem_distance(mark.emblem, p - Vec2{1, 1}, centre, kSize);
      },
      light);
  canvas.fill_flat([&](Vec2 p) { return emblem_distance(mark.emblem, p, centre, kSize - 0.5f); },
                   mark_tone(face, mark));
  return canvas.to_image();
}

}  // namespace brixel::assets
