// The factor a window is shown at: the first source that gives a sensible whole number, cut to the screen.
#include "platform/sdl/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/kernel/printable.h"

namespace brixel::sdl {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// A whole number from 1 to kMaxScale, spaces around it allowed; nothing else.
std::optional<int> parse_factor(std::string_view text) {
  text = trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxScale) {
    return std::nullopt;
  }
  return value;
}

// Desktops set 96 dots per inch for 100 %; 144 is 150 %, where doubling is nearer than staying small.
int factor_for_dpi(double dpi) {
  if (dpi >= 240) {
    return 3;
  }
  if (dpi >= 144) {
    return 2;
  }
  return 1;
}

// Xft.dpi is a number, sometimes with a fraction ("96", "192.0"); anything else is passed over.
std::optional<double> parse_dpi(std::string_view text) {
  text = trim(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0 ||
      value > 10000) {
    return std::nullopt;
  }
  return value;
}

void warn(std::string& to, const char* name, std::string_view value, const char* wanted) {
  to += "brixel: ignoring ";
  to += name;
  to += "=\"";
  to += kernel::printable(value);
  to += "\": ";
  to += wanted;
  to += '\n';
}

bool fits(const ScaleInputs& in, int factor) {
  if (in.screen_width <= 0 || in.screen_height <= 0) {
    return true;
  }
  return static_cast<long long>(in.window_width) * factor <= in.screen_width &&
         static_cast<long long>(in.window_height) * factor <= in.screen_height;
}

}  // namespace

ScaleChoice choose_scale(const ScaleInputs& in) {
  ScaleChoice choice;
  int wanted = 0;
  bool asked = false;  // BRIXEL_SCALE gave the factor: the user should hear when it cannot be had
  if (in.brixel_scale != nullptr && in.brixel_scale[0] != '\0') {
    if (const auto factor = parse_factor(in.brixel_scale)) {
      wanted = *factor;
      asked = true;
    } else {
      warn(choice.warnings, "BRIXEL_SCALE", in.brixel_scale, "expected a whole number from 1 to 4");
    }
  }
  if (wanted == 0 && in.gdk_scale != nullptr && in.gdk_scale[0] != '\0') {
    if (const auto factor = parse_factor(in.gdk_scale)) {
      wanted = *factor;
    } else {
      warn(choice.warnings, "GDK_SCALE", in.gdk_scale, "expected a whole number from 1 to 4");
    }
  }
  if (wanted == 0 && in.xft_dpi) {
    if (const auto dpi = parse_dpi(*in.xft_dpi)) {
      wanted = factor_for_dpi(*dpi);
    } else {
      warn(choice.warnings, "Xft.dpi", *in.xft_dpi, "expected dots per inch");
    }
  }
  if (wanted == 0 && in.display_dpi && std::isfinite(*in.display_dpi)) {
    wanted = factor_for_dpi(*in.display_dpi);
  }
  if (wanted == 0) {
    wanted = 1;
  }
  int factor = wanted;
  while (factor > 1 && !fits(in, factor)) {
    --factor;
  }
  if (asked && factor != wanted) {
    choice.warnings += "brixel: BRIXEL_SCALE=" + std::to_string(wanted) + " asks for a " +
                       std::to_string(in.window_width * wanted) + "x" +
                       std::to_string(in.window_height * wanted) +
                       " window, larger than the screen's usable " + std::to_string(in.screen_width) + "x" +
                       std::to_string(in.screen_height) + "; using scale " + std::to_string(factor) + "\n";
  }
  choice.factor = factor;
  return choice;
}

SceneLayout fit_scene(int scene_width, int scene_height, int surface_width, int surface_height) {
  SceneLayout layout;
  if (scene_width <= 0 || scene_height <= 0) {
    return layout;
  }
  while (layout.scale < kMaxScale &&
         static_cast<long long>(scene_width) * (layout.scale + 1) <= surface_width &&
         static_cast<long long>(scene_height) * (layout.scale + 1) <= surface_height) {
    ++layout.scale;
  }
  layout.left = std::max(0, (surface_width - scene_width * layout.scale) / 2);
  layout.top = std::max(0, (surface_height - scene_height * layout.scale) / 2);
  return layout;
}

}  // namespace brixel::sdl

namespace brixel::sdl {
namespace {

// One row widened, then copied down: the copies are plain memcpy, which is what keeps a scaled present near
// the cost of the pixels it moves.
template <int Factor>
void enlarge_rows(const std::uint32_t* from, int width, int height, int from_stride, std::uint32_t* to,
                  int to_stride) {
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = from + static_cast<std::size_t>(y) * from_stride;
    std::uint32_t* first = to + static_cast<std::size_t>(y) * Factor * to_stride;
    std::uint32_t* out = first;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = in[x];
      for (int k = 0; k < Factor; ++k) {
        out[k] = pixel;
      }
      out += Factor;
    }
    for (int k = 1; k < Factor; ++k) {
      std::memcpy(first + static_cast<std::size_t>(k) * to_stride, first,
                  static_cast<std::size_t>(width) * Factor * sizeof(std::uint32_t));
    }
  }
}

#if defined(__GNUC__) && !defined(__clang__)
// Doubling, the common case, four pixels at a time: twice as fast as the plain loop, which keeps a present at
// scale 2 near four times the unscaled one (it moves four times the pixels).
void double_rows(const std::uint32_t* from, int width, int height, int from_stride, std::uint32_t* to,
                 int to_stride) {
  using Four = std::uint32_t __attribute__((vector_size(16)));
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = from + static_cast<std::size_t>(y) * from_stride;
    std::uint32_t* first = to + static_cast<std::size_t>(y) * 2 * to_stride;
    int x = 0;
    for (; x + 4 <= width; x += 4) {
      Four pixels;
      std::memcpy(&pixels, in + x, sizeof pixels);
      const Four low = __builtin_shuffle(pixels, Four{0, 0, 1, 1});
      const Four high = __builtin_shuffle(pixels, Four{2, 2, 3, 3});
      std::memcpy(first + 2 * x, &low, sizeof low);
      std::memcpy(first + 2 * x + 4, &high, sizeof high);
    }
    for (; x < width; ++x) {
      first[2 * x] = in[x];
      first[2 * x + 1] = in[x];
    }
    std::memcpy(first + to_stride, first, static_cast<std::size_t>(width) * 2 * sizeof(std::uint32_t));
  }
}
#else
void double_rows(const std::uint32_t* from, int width, int height, int from_stride, std::uint32_t* to,
                 int to_stride) {
  enlarge_rows<2>(from, width, height, from_stride, to, to_stride);
}
#endif

}  // namespace

void enlarge_pixels(const std::uint32_t* from, int width, int height, int from_stride, std::uint32_t* to,
                    int to_stride, int factor) {
  if (from == nullptr || to == nullptr || width <= 0 || height <= 0) {
    return;
  }
  switch (factor) {
    case 1:
      enlarge_rows<1>(from, width, height, from_stride, to, to_stride);
      break;
    case 2:
      double_rows(from, width, height, from_stride, to, to_stride);
      break;
    case 3:
      enlarge_rows<3>(from, width, height, from_stride, to, to_stride);
      break;
    case 4:
      enlarge_rows<4>(from, width, height, from_stride, to, to_stride);
      break;
    default:
      break;
  }
}

}  // namespace brixel::sdl
