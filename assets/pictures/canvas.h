// A small floating-point canvas with anti-aliased shapes described by signed distances.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/common/image.h"

namespace brixel::assets {

struct Colour {
  float r = 1, g = 1, b = 1;
};

inline Colour mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour scale(Colour c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}
inline Colour rgb8(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}
inline const Colour kWhite{1, 1, 1};
inline const Colour kBlack{0, 0, 0};

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k) {
  return {a.x * k, a.y * k};
}
inline float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a) {
  return std::sqrt(dot(a, a));
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 normalize(Vec3 a) {
  const float n = std::sqrt(dot(a, a));
  return {a.x / n, a.y / n, a.z / n};
}

// Signed distances in pixels, negative inside.
inline float circle(Vec2 p, Vec2 centre, float radius) {
  return length(p - centre) - radius;
}
float rounded_box(Vec2 p, Vec2 top_left, Vec2 bottom_right, float radius);
// A stroke of the given width between a and b, with round ends.
float segment(Vec2 p, Vec2 a, Vec2 b, float width);
// A convex polygon with its corners in clockwise order on screen (y grows downwards).
float convex_polygon(Vec2 p, const std::vector<Vec2>& corners);
// An arc of a circle stroked with round ends, spanning half_angle radians either side of the +x axis.
float arc(Vec2 p, Vec2 centre, float radius, float half_angle, float width);
// Boolean operations; the smooth ones blend the seam over about k pixels, as a fruit's outline needs.
inline float unite(float a, float b) {
  return std::min(a, b);
}
inline float intersect(float a, float b) {
  return std::max(a, b);
}
inline float subtract(float a, float b) {
  return std::max(a, -b);
}
float smooth_unite(float a, float b, float k);
float smooth_subtract(float a, float b, float k);

class Canvas {
 public:
  Canvas(int width, int height, Colour background = kWhite);

  int width() const { return width_; }
  int height() const { return height_; }
  Colour at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  // Lays colour over the pixel with the given opacity (0 leaves it, 1 replaces it).
  void blend(int x, int y, Colour colour, float opacity);

  // Covers the shape whose distance function is `distance`, shading each touched pixel with `shade`
  // (evaluated at the pixel centre). Edges fade over one pixel, so outlines are anti-aliased.
  template <class Distance, class Shade>
  void fill(Distance distance, Shade shade, float opacity = 1.0f) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
        if (coverage > 0)
          blend(x, y, shade(p), coverage * opacity);
      }
    }
  }
  template <class Distance>
  void fill_flat(Distance distance, Colour colour, float opacity = 1.0f) {
    fill(
        distance, [colour](Vec2) { return colour; }, opacity);
  }
  // A soft shadow: opacity falls off over `softness` pixels outside the shape.
  template <class Distance>
  void shadow(Distance distance, Colour colour, float opacity, float softness) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float d = distance(Vec2{x + 0.5f, y + 0.5f});
        const float t = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
        if (t > 0)
          blend(x, y, colour, opacity * t * t * (3 - 2 * t));
      }
    }
  }

  Image to_image() const;

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

// A height-field normal for a flat shape puffed up like a cushion: level at its centre, turning to face
// sideways at the outline. `depth` is how far in from the outline the surface becomes level.
template <class Distance>
Vec3 cushion_normal(Distance distance, Vec2 p, float depth) {
  constexpr float h = 0.35f;
  Vec2 g{distance(p + Vec2{h, 0}) - distance(p - Vec2{h, 0}),
         distance(p + Vec2{0, h}) - distance(p - Vec2{0, h})};
  const float n = length(g);
  g = n > 1e-6f ? g * (1.0f / n) : Vec2{0, 0};
  const float t = std::clamp(-distance(p) / depth, 0.0f, 1.0f);
  const float tilt = 1.0f - t;  // 1 at the outline, 0 on the level top
  const float z = std::sqrt(std::max(0.0f, 1.0f - tilt * tilt));
  return normalize(Vec3{g.x * tilt, g.y * tilt, z + 1e-4f});
}

}  // namespace brixel::assets
