// Shape distances and the canvas that turns them into anti-aliased pixels.
#include "assets/pictures/canvas.h"

namespace brixel::assets {

// q is how far p lies past a box shrunk by radius on each axis. The outside part plus the negative
// inside part, minus radius, rounds the corners. For example, box (0,0)-(10,10) with radius 2 at p
// (5,5) gives q (-3,-3) and a result of -3 - 2 = -5.
float rounded_box(Vec2 p, Vec2 top_left, Vec2 bottom_right, float radius) {
  const Vec2 centre = (top_left + bottom_right) * 0.5f;
  const Vec2 half = (bottom_right - top_left) * 0.5f;
  const Vec2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float width) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  // t is p's projection onto the segment, clamped to its ends, so the stroke gets round caps.
  const float t = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
  return length(pa - ba * t) - width * 0.5f;
}

float convex_polygon(Vec2 p, const std::vector<Vec2>& corners) {
  // Inside every edge's half-plane means inside; outside, the nearest edge gives the true distance.
  float inside = -1e9f;
  float nearest = 1e9f;
  bool out = false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i];
    const Vec2 b = corners[(i + 1) % corners.size()];
    const Vec2 e = b - a;
    const float len = length(e);
    const Vec2 normal{e.y / len, -e.x / len};  // points outwards for clockwise corners on screen
    const float side = dot(p - a, normal);
    inside = std::max(inside, side);
    if (side > 0)
      out = true;
    nearest = std::min(nearest, segment(p, a, b, 0.0f));
  }
  // Inside, the largest distance to an edge line is exact for a convex shape; outside, only the
  // distance to the nearest edge segment is correct near corners.
  return out ? nearest : inside;
}

float arc(Vec2 p, Vec2 centre, float radius, float half_angle, float width) {
  const Vec2 d = p - centre;
  // atan2 measures the angle from +x, so the span is symmetric about that axis. Past either end,
  // the distance to the nearer end tip gives the round cap.
  const float angle = std::atan2(d.y, d.x);
  if (std::abs(angle) <= half_angle)
    return std::abs(length(d) - radius) - width * 0.5f;
  const float end = angle > 0 ? half_angle : -half_angle;
  const Vec2 tip = centre + Vec2{std::cos(end), std::sin(end)} * radius;
  return length(p - tip) - width * 0.5f;
}

// This is a polynomial smooth minimum: with a = b = 0 and k = 4, h is 0.5 and the result dips to
// -1.
float smooth_unite(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

// This is the same blend applied to max(a, -b).
float smooth_subtract(float a, float b, float k) {
  const float h = std::clamp(0.5f - 0.5f * (a + b) / k, 0.0f, 1.0f);
  return a + (-b - a) * h + k * h * (1.0f - h);
}

Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), background) {}

void Canvas::blend(int x, int y, Colour colour, float opacity) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  Colour& pixel = pixels_[static_cast<std::size_t>(y * width_ + x)];
  pixel = mix(pixel, colour, std::clamp(opacity, 0.0f, 1.0f));
}

// Pixels come out row by row, three bytes each, with channels clamped and rounded; for example,
// 0.5 becomes 128.
Image Canvas::to_image() const {
  Image image{width_, height_, {}};
  image.rgb.reserve(pixels_.size() * 3);
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (const Colour& c : pixels_) {
    image.rgb.push_back(byte(c.r));
    image.rgb.push_back(byte(c.g));
    image.rgb.push_back(byte(c.b));
  }
  return image;
}

}  // namespace brixel::assets
